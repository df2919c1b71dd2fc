/*
 * Ties named shortcuts to key grabs on an X server. Enabling a name, or storing a shortcut for an
 * enabled one, goes through regrab(), which reads back what is recorded and replaces the name's
 * grab, opening the key grabber when first needed. A press travels from the grabber's thread
 * through the main executor to pressed(), which turns the grab's ID back into a name and runs its
 * handlers. The maps belong to the main thread; the grabber's thread touches only the executor and
 * the shared Deliveries block.
 */
#include "live/X11GlobalShortcuts.h"

#include "input/GlobalShortcut.h"
#include "live/X11KeyGrabber.h"

#include <atomic>
#include <exception>

namespace velmora::live {

using input::KeyboardShortcut;

// What the grabber's thread posts to: it reads the shortcuts only while they are alive.
struct X11GlobalShortcuts::Deliveries {
    std::atomic<bool> alive = true;
    X11GlobalShortcuts* owner = nullptr; // read on the main thread only
};

X11GlobalShortcuts::X11GlobalShortcuts(base::Executor& mainExecutor,
                                       storage::UserDefaults* defaults,
                                       std::optional<std::string> display)
    : mainExecutor_(mainExecutor), defaults_(defaults), display_(std::move(display)),
      deliveries_(std::make_shared<Deliveries>()) {
    deliveries_->owner = this;
}

// Clearing the flag first turns deliveries still queued on the executor into no-ops; they keep the
// Deliveries block alive themselves.
X11GlobalShortcuts::~X11GlobalShortcuts() {
    deliveries_->alive = false;
    grabber_.reset();
}

std::uint16_t X11GlobalShortcuts::modifierMask(std::uint32_t modifiers) {
    std::uint16_t mask = 0;
    if ((modifiers & KeyboardShortcut::shift) != 0) {
        mask |= X11KeyGrabber::shiftMask;
    }
    if ((modifiers & KeyboardShortcut::control) != 0) {
        mask |= X11KeyGrabber::controlMask;
    }
    if ((modifiers & KeyboardShortcut::alt) != 0) {
        mask |= X11KeyGrabber::mod1Mask;
    }
    if ((modifiers & KeyboardShortcut::super) != 0) {
        mask |= X11KeyGrabber::mod4Mask;
    }
    return mask;
}

void X11GlobalShortcuts::onKeyDown(std::string_view name, std::function<void()> handler) {
    handlers_[std::string(name)].push_back(std::move(handler));
}

void X11GlobalShortcuts::enable(std::string_view name) {
    const std::string key(name);
    // Another writer of the defaults (the settings panel's recorder) may have changed it.
    const auto grabbed = grabbedShortcuts_.find(key);
    // A refused shortcut is remembered too, so enabling the name again with the same shortcut does
    // not retry it, while disable() followed by enable() does, because the insert then succeeds.
    const bool stale = grabbed == grabbedShortcuts_.end() || grabbed->second != shortcut(key);
    if (enabled_.insert(key).second || stale) {
        regrab(key);
    }
}

void X11GlobalShortcuts::disable(std::string_view name) {
    const std::string key(name);
    enabled_.erase(key);
    ungrab(key);
}

std::optional<KeyboardShortcut> X11GlobalShortcuts::shortcut(std::string_view name) const {
    if (defaults_ == nullptr) {
        const auto it = unsaved_.find(std::string(name));
        return it == unsaved_.end() ? std::nullopt : std::optional(it->second);
    }
    const std::optional<base::Json> stored =
        defaults_->value(input::GlobalShortcut::userDefaultsKey(name));
    return stored ? KeyboardShortcut::fromJson(*stored) : std::nullopt;
}

void X11GlobalShortcuts::setShortcut(std::string_view name,
                                     std::optional<KeyboardShortcut> shortcut) {
    const std::string key(name);
    if (defaults_ == nullptr) {
        if (shortcut) {
            unsaved_[key] = *shortcut;
        } else {
            unsaved_.erase(key);
        }
    } else {
        // A failed write keeps the shortcut that is stored; the grab follows what is stored.
        try {
            defaults_->set(input::GlobalShortcut::userDefaultsKey(name),
                           shortcut ? shortcut->json() : base::Json(nullptr));
        } catch (const std::exception&) {
        }
    }
    if (enabled_.count(key) > 0) {
        regrab(key);
    }
}

void X11GlobalShortcuts::regrab(const std::string& name) {
    // Released first, so that a name holds at most one grab. With the last attempt forgotten as
    // well, an early return below leaves the name stale and the next enable() comes back here.
    ungrab(name);
    grabbedShortcuts_.erase(name);
    const std::optional<KeyboardShortcut> recorded = shortcut(name);
    if (!recorded) {
        return;
    }
    if (!grabber_ && !grabberFailed_) {
        base::Executor* const mainExecutor = &mainExecutor_;
        // The callback runs on the grabber's thread, so it captures the executor and the shared
        // block instead of this object, whose maps it must not touch.
        grabber_ = X11KeyGrabber::open(
            display_, X11KeyGrabber::Mode::taking,
            [mainExecutor, deliveries = deliveries_](const X11KeyGrabber::Press& press) {
                if (press.isAutorepeat) {
                    return;
                }
                mainExecutor->post([deliveries, grabID = press.grabID] {
                    if (deliveries->alive) {
                        deliveries->owner->pressed(grabID);
                    }
                });
            });
        // One failure is final for this object: later calls skip the connection attempt.
        grabberFailed_ = grabber_ == nullptr;
    }
    if (!grabber_) {
        return;
    }
    if (const auto grabID = grabber_->grab(recorded->keysym, modifierMask(recorded->modifiers))) {
        grabs_[name] = *grabID;
    }
    grabbedShortcuts_[name] = recorded;
}

void X11GlobalShortcuts::ungrab(const std::string& name) {
    const auto it = grabs_.find(name);
    if (it == grabs_.end()) {
        return;
    }
    if (grabber_) {
        grabber_->ungrab(it->second);
    }
    grabs_.erase(it);
}

// The grabber does not reuse IDs, so a press queued before its grab was replaced finds no name and
// is dropped.
void X11GlobalShortcuts::pressed(std::uint64_t grabID) {
    for (const auto& [name, id] : grabs_) {
        if (id != grabID || enabled_.count(name) == 0) {
            continue;
        }
        // Run from a copy, since a handler may register more handlers or change the grabs; for the
        // same reason the loop returns without using its iterator again.
        const std::vector<std::function<void()>> handlers = handlers_[name];
        for (const auto& handler : handlers) {
            handler();
        }
        return;
    }
}

} // namespace velmora::live
