#include "live/X11LauncherKeyTap.h"

#include "input/LaunchpadKeyMatcher.h"
#include "live/X11KeyGrabber.h"

#include <atomic>

namespace velmora::live {

using input::KeyFields;
using input::TakeoverVerdict;

// What the grabber's thread and the deliveries it posts share with the tap. The grabber is
// shared so that a handler that stops the tap does not join the thread under its own feet.
struct X11LauncherKeyTap::Session {
    std::atomic<bool> alive = true;
    Handler handler;
    DisabledHandler onDisabled;
    std::shared_ptr<X11KeyGrabber> grabber = nullptr;
    std::uint64_t grabID = 0;
};

X11LauncherKeyTap::X11LauncherKeyTap(base::Executor& mainExecutor,
                                     std::optional<std::string> display)
    : mainExecutor_(mainExecutor), display_(std::move(display)) {}

X11LauncherKeyTap::~X11LauncherKeyTap() {
    stop();
}

KeyFields X11LauncherKeyTap::keyFields(std::uint16_t state, bool isAutorepeat) {
    std::uint64_t flags = 0;
    // The desktop's Control plays the part of Command, and Super that of Control.
    if ((state & X11KeyGrabber::shiftMask) != 0) {
        flags |= KeyFields::shiftFlag;
    }
    if ((state & X11KeyGrabber::lockMask) != 0) {
        flags |= KeyFields::alphaShiftFlag;
    }
    if ((state & X11KeyGrabber::controlMask) != 0) {
        flags |= KeyFields::commandFlag;
    }
    if ((state & X11KeyGrabber::mod1Mask) != 0) {
        flags |= KeyFields::optionFlag;
    }
    if ((state & X11KeyGrabber::mod4Mask) != 0) {
        flags |= KeyFields::controlFlag;
    }
    return KeyFields{input::LaunchpadKeyMatcher::launchpadIconKeyCodes[0],
                     flags, isAutorepeat};
}

bool X11LauncherKeyTap::start(Handler handler, DisabledHandler onDisabled) {
    stop();
    auto session = std::make_shared<Session>();
    session->handler = std::move(handler);
    session->onDisabled = std::move(onDisabled);
    base::Executor* const mainExecutor = &mainExecutor_;
    const std::weak_ptr<Session> weakSession = session;
    std::shared_ptr<X11KeyGrabber> grabber = X11KeyGrabber::open(
        display_, X11KeyGrabber::Mode::asking,
        [mainExecutor, weakSession](const X11KeyGrabber::Press& press) {
            mainExecutor->post([weakSession, press] {
                const std::shared_ptr<Session> session = weakSession.lock();
                if (!session || !session->alive) {
                    return;
                }
                // Both copies keep what the handler may drop by stopping the tap.
                const std::shared_ptr<X11KeyGrabber> grabber = session->grabber;
                const Handler handler = session->handler;
                const TakeoverVerdict verdict = handler(keyFields(press.state, press.isAutorepeat));
                if (grabber) {
                    grabber->answer(press.serial, verdict != TakeoverVerdict::swallow);
                }
            });
        },
        [mainExecutor, weakSession](std::uint64_t) {
            mainExecutor->post([weakSession] {
                const std::shared_ptr<Session> session = weakSession.lock();
                if (session && session->alive && session->onDisabled) {
                    const DisabledHandler onDisabled = session->onDisabled;
                    onDisabled("timeout");
                }
            });
        });
    if (!grabber) {
        return false;
    }
    const std::optional<std::uint64_t> grabID =
        grabber->grab(launcherKeysym, X11KeyGrabber::anyModifier);
    if (!grabID) {
        return false;
    }
    session->grabber = std::move(grabber);
    session->grabID = *grabID;
    session_ = std::move(session);
    return true;
}

void X11LauncherKeyTap::stop() {
    if (!session_) {
        return;
    }
    session_->alive = false;
    // Dropping the grabber removes the grab and lets a held press go on to the focus.
    session_->grabber.reset();
    session_.reset();
}

} // namespace velmora::live
