/*
 * Turns raw trackpad frames into gesture samples from two sources: the classifier, fed with
 * positioned contact frames, and the system's own pinch events, handed in separately. Frames whose
 * contacts lack positions are not classified, but their time is remembered, and a pinch event
 * close to it lets a candidate pinch become a session. The two sources give way to each other, so
 * that the same fingers do not drive two sessions. Samples from both leave through one path, whose
 * handlers may stop the adapter, so state is checked again after samples go out.
 */
#include "input/SystemGestureAdapter.h"

#include "core/model/LauncherError.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace velmora::input {
namespace {

constexpr const char* kNotStarted = "input not started";
constexpr const char* kStopped = "input stopped";
constexpr const char* kTapCreationFailed = "event tap creation failed";
constexpr const char* kInterrupted = "event tap was disabled by the system and re-enabled";

bool isFinishing(GesturePhase phase) {
    return phase == GesturePhase::ended || phase == GesturePhase::cancelled;
}

} // namespace

SystemGestureAdapter::SystemGestureAdapter(Environment environment, const base::UptimeClock& uptime,
                                           const base::WallClock& wallClock)
    : environment_(std::move(environment)), uptime_(uptime), wallClock_(wallClock) {
    // A probe is a precondition: hasPermission dereferences it, first on the next line.
    assert(environment_.permission != nullptr);
    readiness_ = hasPermission() ? InputReadiness::unavailable(kNotStarted)
                                 : InputReadiness::permissionRequired();
}

SystemGestureAdapter::~SystemGestureAdapter() {
    if (tap_) {
        tap_->stop();
    }
}

bool SystemGestureAdapter::hasPermission() const {
    return environment_.permission->isGranted();
}

void SystemGestureAdapter::start(SampleHandler onSample) {
    // The running tap, the counters and an open session carry on. Since emit looks the handler up
    // for each sample, even the rest of a batch goes to the new one.
    if (tap_) {
        onSample_ = std::make_shared<const SampleHandler>(std::move(onSample));
        return;
    }
    if (!hasPermission()) {
        if (permissionRequestCount_ == 0) {
            // Raised before the request, so a start() made from inside request() would not ask
            // again.
            permissionRequestCount_ = 1;
            environment_.permission->request();
        }
        setReadiness(InputReadiness::permissionRequired());
        throw core::LauncherError::permissionDenied();
    }
    std::unique_ptr<GestureEventTapping> tap =
        environment_.makeTap ? environment_.makeTap() : nullptr;
    // The callbacks hold only a weak reference, so one that arrives after the adapter is gone does
    // nothing.
    const auto weak = weakFactory_.weak();
    const bool started = tap != nullptr && tap->start(
                                               [weak](const RawGestureEvent& event) {
                                                   if (SystemGestureAdapter* self = weak.get()) {
                                                       self->handleFrame(event);
                                                   }
                                               },
                                               [weak] {
                                                   if (SystemGestureAdapter* self = weak.get()) {
                                                       self->handleInterruption();
                                                   }
                                               });
    if (!started) {
        setReadiness(InputReadiness::unavailable(kTapCreationFailed));
        throw core::LauncherError::inputUnavailable(kTapCreationFailed);
    }
    // Set only once the tap has started: a failed tap is destroyed by the throw above, and a frame
    // delivered from within tap->start() is dropped by handleFrame.
    tap_ = std::move(tap);
    onSample_ = std::make_shared<const SampleHandler>(std::move(onSample));
    counters_ = {};
    deviceIDsSeen_.clear();
    samplingStart_ = wallClock_.now();
    samplingEnd_.reset();
    setReadiness(InputReadiness::observing());
}

void SystemGestureAdapter::stop() {
    if (!tap_) {
        return;
    }
    // Both cancellations run while tap_ and the handler are still set; otherwise the receiver
    // would never see its open session close.
    cancelOwnedPinch();
    emit(classifier_.terminate(classifier_.cancelSamples()));
    if (!tap_) {
        return; // a sample handler stopped the adapter meanwhile
    }
    classifier_.reset();
    // Kept until the end of this call: stop() may run inside the tap's own delivery.
    const std::unique_ptr<GestureEventTapping> tap = std::move(tap_);
    // The member is already empty here, so a frame delivered during this call is ignored and a
    // nested stop() returns at once.
    tap->stop();
    onSample_.reset();
    if (touchActivity) {
        touchActivity->touchingCount = 0;
        touchActivity->lastMultiContactTime.reset();
    }
    samplingEnd_ = wallClock_.now();
    // Other kinds stay as they are: after an interruption, for example, the readiness keeps that
    // reason instead of "input stopped".
    const auto kind = readiness_.kind();
    if (kind == InputReadiness::Kind::verified || kind == InputReadiness::Kind::observing) {
        setReadiness(InputReadiness::unavailable(kStopped));
    }
}

void SystemGestureAdapter::handleFrame(const RawGestureEvent& event) {
    if (!tap_) {
        return;
    }
    if (touchActivity) {
        touchActivity->record(event);
    }
    ++counters_.eventCount;

    if (event.unpositionedTouchCount.has_value()) {
        // The system is consuming some contact: nothing of this frame is classified.
        const int touching = *event.unpositionedTouchCount;
        // Contacts are down but unplaced. The time is kept for adopting a system pinch, and an
        // open classifier session is left as it is.
        if (touching > 0) {
            lastUnpositionedTime_ = event.timestamp;
            return;
        }
        // A count of 0 means nothing is touching any more, so the adoption evidence goes and the
        // classifier starts over. A tracked owned pinch is not touched; its own events close it.
        lastUnpositionedTime_.reset();
        emit(classifier_.terminate(classifier_.cancelSamples()));
        classifier_.reset();
        return;
    }

    // Positioned contacts withdraw the evidence for a system pinch; a frame without touches leaves
    // it standing.
    if (!event.touches.empty()) {
        lastUnpositionedTime_.reset();
    }
    // The owned pinch already supplies the session; classifying the same fingers as well could
    // open a second one.
    if (ownedPinch_ && ownedPinch_->tracking) {
        return;
    }
    std::string deviceID = "unknown";
    if (!event.touches.empty()) {
        deviceID = event.touches.front().deviceID;
        ++counters_.contactFrameCount;
        if (std::find(deviceIDsSeen_.begin(), deviceIDsSeen_.end(), deviceID) ==
            deviceIDsSeen_.end()) {
            deviceIDsSeen_.push_back(deviceID);
        }
        // The first frame with contacts proves delivery, also after an interruption. Once
        // verified, a second device is listed but does not change the reported one.
        if (readiness_.kind() != InputReadiness::Kind::verified) {
            setReadiness(InputReadiness::verified(deviceID));
        }
    }

    ContactFrame frame;
    frame.deviceID = std::move(deviceID);
    frame.timestamp = event.timestamp;
    frame.touches.reserve(event.touches.size());
    int active = 0;
    for (const RawGestureTouch& touch : event.touches) {
        frame.touches.push_back(TouchPoint{touch.id, touch.x, touch.y, touch.resting, touch.phase});
        // Resting contacts do not count: five touching contacts, one of them resting, give 4. The
        // number feeds only the counter below.
        if (isTouching(touch.phase) && !touch.resting) {
            ++active;
        }
    }
    if (active >= FourContactClassifier::minimumContacts &&
        active <= FourContactClassifier::maximumContacts) {
        ++counters_.fourContactFrameCount;
    }

    const std::vector<GestureSample> samples = classifier_.process(frame);
    const bool began = std::any_of(samples.begin(), samples.end(), [](const GestureSample& s) {
        return s.phase == GesturePhase::began;
    });
    if (began) {
        // A candidate system pinch yields to a session the classifier has recognised.
        ownedPinch_.reset();
    }
    emit(samples);
}

void SystemGestureAdapter::handleInterruption() {
    if (!tap_) {
        return;
    }
    cancelOwnedPinch();
    ContactFrame frame;
    frame.deviceID = deviceIDsSeen_.empty() ? "unknown" : deviceIDsSeen_.back();
    // An interruption brings no event time of its own, so the uptime clock supplies one.
    frame.timestamp = uptime_.now();
    frame.kind = ContactFrame::Kind::interrupted;
    emit(classifier_.process(frame));
    // A handler may have stopped the adapter meanwhile, and stop() has then settled the readiness.
    // Otherwise the tap stays in place, and the next classified frame with contacts restores
    // verified.
    if (tap_) {
        setReadiness(InputReadiness::unavailable(kInterrupted));
    }
}

// A began event creates a candidate, and the first event close enough to an unpositioned frame,
// possibly the same one, starts tracking. Tracked events then give `changed` samples; an ended
// event gives `changed` and `ended`, a cancelled one only `cancelled`.
void SystemGestureAdapter::acceptOwnedPinch(const std::optional<DockGestureFields>& fields,
                                            double time) {
    if (!tap_) {
        return;
    }
    if (!fields.has_value() || !std::isfinite(fields->progress)) {
        cancelOwnedPinch();
        return;
    }
    // The sign travels apart from the magnitude: progress 0.3 with the low bit set stays 0.3,
    // without it becomes -0.3. The sign at the began event fixes the direction for the whole
    // pinch, with zero counting as inward.
    const double progress = (fields->signBit & 1) != 0 ? fields->progress : -fields->progress;
    const bool began = (fields->phaseRaw & DockGestureFields::beganBit) != 0;
    const bool ended = (fields->phaseRaw & DockGestureFields::endedBit) != 0;
    const bool cancelled = (fields->phaseRaw & DockGestureFields::cancelledBit) != 0;

    if (began) {
        // A new system pinch replaces an earlier one, but the unpositioned frames that came
        // just before it still count for its adoption.
        const std::optional<double> unpositioned = lastUnpositionedTime_;
        cancelOwnedPinch();
        lastUnpositionedTime_ = unpositioned;
        // With a classifier session open no candidate is made, and the later events of this system
        // pinch find nothing to update.
        if (!classifier_.hasActiveSession()) {
            ownedPinch_ =
                OwnedPinch{base::Uuid::random(),
                           progress < 0 ? PinchDirection::outward : PinchDirection::inward, false};
        }
    }
    if (!ownedPinch_) {
        return;
    }

    if (!ownedPinch_->tracking) {
        // With the last unpositioned frame at 10.0, an event at 10.3 adopts the pinch and one at
        // 10.4 does not. A refused event leaves the candidate waiting unless it is the last one.
        const bool adopted = !cancelled && lastUnpositionedTime_.has_value() &&
                             std::fabs(time - *lastUnpositionedTime_) <= ownedPinchAdoptionWindow;
        if (!adopted) {
            if (ended || cancelled) {
                ownedPinch_.reset();
                lastUnpositionedTime_.reset();
            }
            return;
        }
        const OwnedPinch candidate = *ownedPinch_;
        emit(classifier_.terminate(classifier_.cancelSamples()));
        if (!tap_ || ownedPinch_ != candidate) {
            return; // a sample handler stopped or replaced it meanwhile
        }
        // Set before anything is sent, so that a handler calling stop() on the `began` sample gets
        // the matching `cancelled`.
        ownedPinch_->tracking = true;
        // Starts at progress 0; the event's real progress follows below in its `changed` sample.
        emitOwned(*ownedPinch_, time, 0, GesturePhase::began);
        if (onSystemPinchPhase) {
            onSystemPinchPhase(GesturePhase::began);
        }
        // Only the identifiers are compared, because `tracking` now differs from the copy.
        if (!tap_ || !ownedPinch_ || ownedPinch_->id != candidate.id) {
            return;
        }
    }

    const OwnedPinch pinch = *ownedPinch_;
    if (touchActivity) {
        touchActivity->lastMultiContactTime = time;
    }
    // Cleared before the closing samples go out, so that a handler calling stop() cannot cancel
    // the pinch a second time; the local copy still serves them.
    if (ended || cancelled) {
        ownedPinch_.reset();
        lastUnpositionedTime_.reset();
    }
    if (cancelled) {
        emitOwned(pinch, time, progress, GesturePhase::cancelled);
        if (onSystemPinchPhase) {
            onSystemPinchPhase(GesturePhase::cancelled);
        }
        return;
    }
    emitOwned(pinch, time, progress, GesturePhase::changed);
    if (ended) {
        emitOwned(pinch, time, progress, GesturePhase::ended);
        if (onSystemPinchPhase) {
            onSystemPinchPhase(GesturePhase::ended);
        }
    }
}

void SystemGestureAdapter::cancelOwnedPinch() {
    const std::optional<OwnedPinch> pinch = std::move(ownedPinch_);
    // A moved-from optional still holds a value, hence the explicit reset. It comes before the
    // callbacks, so a nested call finds nothing left to cancel.
    ownedPinch_.reset();
    lastUnpositionedTime_.reset();
    // A candidate has sent no `began`, so it goes without a sample.
    if (pinch && pinch->tracking) {
        emitOwned(*pinch, uptime_.now(), 0, GesturePhase::cancelled);
        if (onSystemPinchPhase) {
            onSystemPinchPhase(GesturePhase::cancelled);
        }
    }
}

void SystemGestureAdapter::suppressOwnGesture() {
    cancelOwnedPinch();
    emit(classifier_.suppress());
}

void SystemGestureAdapter::emitOwned(const OwnedPinch& pinch, double time, double progress,
                                     GesturePhase phase) {
    emit({GestureSample{pinch.id, time, progress, 0, pinch.direction, phase}});
}

void SystemGestureAdapter::emit(const std::vector<GestureSample>& samples) {
    for (const GestureSample& sample : samples) {
        // Owned pinches pass through here too and count as recognised sessions.
        if (sample.phase == GesturePhase::began) {
            ++counters_.recognizedSessionCount;
        }
        // Held for the call: the handler may stop the adapter or replace itself.
        if (const std::shared_ptr<const SampleHandler> handler = onSample_; handler && *handler) {
            (*handler)(sample);
        }
        if (isFinishing(sample.phase)) {
            if (std::optional<GestureShapeSummary> shape = classifier_.takeFinishedShape();
                shape && onSessionShape) {
                onSessionShape(*shape);
            }
        }
    }
}

void SystemGestureAdapter::setReadiness(InputReadiness readiness) {
    if (readiness == readiness_) {
        return;
    }
    // Stored before the callback, so a listener that calls readiness() sees the new value.
    readiness_ = std::move(readiness);
    if (onReadinessChanged) {
        onReadinessChanged(readiness_);
    }
}

std::string SystemGestureAdapter::permissionStatus() const {
    // The probe is asked afresh, so this can say granted while the readiness still reports
    // permissionRequired from an earlier check.
    std::string text = hasPermission() ? "accessibilityOrListenAccess=granted (preflight; "
                                       : "accessibilityOrListenAccess=notGranted (preflight; ";
    text += permissionRequestCount_ < 1 ? "no request" : "system prompt shown once";
    text += ")";
    return text;
}

std::string SystemGestureAdapter::tapStatus() const {
    if (tap_) {
        return "created (listenOnly, session, type29; non-nil tap is not frame-delivery "
               "evidence)";
    }
    switch (readiness_.kind()) {
    case InputReadiness::Kind::unavailable:
        return "notCreated (" + readiness_.reason() + ")";
    case InputReadiness::Kind::permissionRequired:
        return "notCreated (accessibility / listen-event access not granted for this build)";
    // Seen briefly inside stop(), after the tap is released and before the new readiness is set.
    case InputReadiness::Kind::verified:
    case InputReadiness::Kind::observing:
        break;
    }
    return "notCreated";
}

} // namespace velmora::input
