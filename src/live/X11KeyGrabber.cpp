/*
 * Grabs keys on the root window of an X server and reports their presses from a thread of its own.
 * In the asking mode a matching press freezes the keyboard until answer() keeps or replays it, or
 * until its deadline passes and it is replayed; in the taking mode the press is simply kept.
 * Callers add and drop grabs while the thread waits for events, and one mutex guards the state
 * both sides use. When the keyboard mapping changes, the thread moves the grabs to the keys that
 * now carry their keysyms.
 */
#include "live/X11KeyGrabber.h"

#include "live/X11Screen.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::live {
namespace {

constexpr std::uint32_t kNumLockKeysym = 0xff7f;

// Replies, errors and events from xcb are allocated with malloc, so they need free() and not
// delete.
struct FreeC {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using CPtr = std::unique_ptr<T, FreeC>;

using Clock = std::chrono::steady_clock;

} // namespace

// Both handlers run on the internal thread with the mutex released, so they may call grab(),
// ungrab() or answer() directly. They must not destroy the grabber, because the destructor joins
// that same thread.
class X11KeyGrabber::Impl {
public:
    Impl(Mode mode, PressHandler onPress, TimeoutHandler onTimeout)
        : mode_(mode), onPress_(std::move(onPress)), onTimeout_(std::move(onTimeout)) {}

    // Also cleans up after a connect() that stopped halfway, hence the check on each resource. The
    // thread is joined before anything it uses is released.
    ~Impl() {
        if (thread_.joinable()) {
            stopping_ = true;
            // The thread may be blocked in poll() with no timeout, where it would not see the
            // flag; the write makes the eventfd readable and wakes it.
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
            thread_.join();
        }
        if (connection_ != nullptr) {
            std::lock_guard lock(mutex_);
            for (const auto& [id, grab] : grabs_) {
                ungrabLocked(grab);
            }
            grabs_.clear();
            // A press still waiting for its answer goes on to the focus, so the keyboard does not
            // stay frozen.
            releasePendingLocked(/*replay=*/true);
            // xcb buffers requests, so they are pushed out before the connection closes.
            xcb_flush(connection_);
        }
        if (symbols_ != nullptr) {
            xcb_key_symbols_free(symbols_);
        }
        if (wakeFd_ >= 0) {
            ::close(wakeFd_);
        }
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
    }

    // On false the members set so far stay for the destructor to release. That includes a failed
    // connection, since xcb_connect() returns an object to disconnect even then.
    bool connect(const std::optional<std::string>& display) {
        int screenNumber = 0;
        connection_ = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            return false;
        }
        const auto root = rootWindowOfScreen(connection_, screenNumber);
        if (!root) {
            return false;
        }
        root_ = *root;
        symbols_ = xcb_key_symbols_alloc(connection_);
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (symbols_ == nullptr || wakeFd_ < 0) {
            return false;
        }
        // Needs the key symbols, and runs without the mutex because the thread, started last, does
        // not exist yet.
        numLockMask_ = lookUpNumLockMask();
        thread_ = std::thread([this] { run(); });
        return true;
    }

    // Returns none when no key carries the keysym or when the server refuses a combination. IDs
    // start at 1 and only grow, so an old ID cannot name a newer grab.
    std::optional<std::uint64_t> grab(std::uint32_t keysym, std::uint16_t modifiers) {
        std::lock_guard lock(mutex_);
        Grab grab{keysym, modifiers, keycodesOf(keysym)};
        if (grab.keycodes.empty() || !grabLocked(grab)) {
            return std::nullopt;
        }
        const std::uint64_t id = ++lastGrabID_;
        grabs_.emplace(id, std::move(grab));
        return id;
    }

    void ungrab(std::uint64_t grabID) {
        std::lock_guard lock(mutex_);
        const auto it = grabs_.find(grabID);
        if (it == grabs_.end()) {
            return;
        }
        ungrabLocked(it->second);
        grabs_.erase(it);
        xcb_flush(connection_);
    }

    // The serial ties the answer to one press: if press 7 has timed out or been replaced by press
    // 8, answer(7) changes nothing.
    void answer(std::uint64_t serial, bool replay) {
        std::lock_guard lock(mutex_);
        if (pending_ && pending_->serial == serial) {
            if (!replay) {
                // The grab stays active until the key is released: its repeats and its
                // release come here.
                held_[pending_->keycode] = true;
            }
            releasePendingLocked(replay);
            xcb_flush(connection_);
        }
    }

    std::uint16_t numLockMask() const { return numLockMask_; }

private:
    // The keysym is what was asked for; the keycodes are where it sits in the current mapping, and
    // remap() replaces them.
    struct Grab {
        std::uint32_t keysym = 0;
        std::uint16_t modifiers = 0;
        std::vector<xcb_keycode_t> keycodes = {};
    };
    // The time is the server's own stamp of the press, which xcb_allow_events() takes back; the
    // deadline is on the local steady clock. The two cannot be compared.
    struct Pending {
        std::uint64_t serial = 0;
        std::uint32_t time = 0;
        xcb_keycode_t keycode = 0;
        Clock::time_point deadline = {};
    };

    // The server matches a grab's modifiers exactly, so a grab for Control alone would miss the
    // key while Caps Lock or Num Lock is on. With modifiers 4, a Lock bit of 2 and a Num Lock bit
    // of 16, the variants are 4, 6, 20 and 22. The any-modifier grab covers every state by itself.
    std::vector<std::uint16_t> variantsOf(std::uint16_t modifiers) const {
        if (modifiers == anyModifier) {
            return {anyModifier};
        }
        const std::uint16_t num = numLockMask_;
        return {modifiers, static_cast<std::uint16_t>(modifiers | lockMask),
                static_cast<std::uint16_t>(modifiers | num),
                static_cast<std::uint16_t>(modifiers | lockMask | num)};
    }

    // A keysym may sit on several keys, and the list ends with XCB_NO_SYMBOL. A keysym on no key
    // gives an empty result. Once the thread runs, the caller holds the mutex, which guards the
    // symbols.
    std::vector<xcb_keycode_t> keycodesOf(std::uint32_t keysym) const {
        std::vector<xcb_keycode_t> keycodes;
        CPtr<xcb_keycode_t> list(xcb_key_symbols_get_keycode(symbols_, keysym));
        for (const xcb_keycode_t* code = list.get(); code != nullptr && *code != XCB_NO_SYMBOL;
             ++code) {
            keycodes.push_back(*code);
        }
        return keycodes;
    }

    // All requests go out before the first check, which saves a round trip for each: a keysym on
    // two keys with four variants makes eight requests. The synchronous mode is what freezes the
    // keyboard at a press until xcb_allow_events().
    bool grabLocked(const Grab& grab) {
        const std::uint8_t keyboardMode =
            mode_ == Mode::asking ? XCB_GRAB_MODE_SYNC : XCB_GRAB_MODE_ASYNC;
        std::vector<xcb_void_cookie_t> cookies;
        for (const xcb_keycode_t keycode : grab.keycodes) {
            for (const std::uint16_t variant : variantsOf(grab.modifiers)) {
                cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, variant, keycode,
                                                       XCB_GRAB_MODE_ASYNC, keyboardMode));
            }
        }
        bool refused = false;
        for (const xcb_void_cookie_t cookie : cookies) {
            CPtr<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
            refused = refused || error != nullptr;
        }
        if (refused) {
            // Another client holds one of the combinations: none of them is kept.
            ungrabLocked(grab);
            xcb_flush(connection_);
        }
        return !refused;
    }

    // Works out the variants from the present Num Lock mask and the stored keycodes, so it must
    // run before either is changed. The requests are only queued; the caller flushes.
    void ungrabLocked(const Grab& grab) {
        for (const xcb_keycode_t keycode : grab.keycodes) {
            for (const std::uint16_t variant : variantsOf(grab.modifiers)) {
                xcb_ungrab_key(connection_, keycode, root_, variant);
            }
        }
    }

    // Replaying makes the server process the press again past this grab, so the focused window
    // gets it; otherwise the keyboard thaws and the press stays here. The request is only queued
    // and takes effect once the connection is flushed.
    void releasePendingLocked(bool replay) {
        if (!pending_) {
            return;
        }
        xcb_allow_events(connection_,
                         replay ? XCB_ALLOW_REPLAY_KEYBOARD : XCB_ALLOW_ASYNC_KEYBOARD,
                         pending_->time);
        pending_.reset();
    }

    // Finds which of the eight modifiers holds a Num Lock key, and keeps the usual Mod2 bit when
    // the server does not reply or none does. The table has one row of keycodes for each modifier:
    // with four in a row, a match at index 16 is row 4, so the mask is 1 << 4 = 16.
    std::uint16_t lookUpNumLockMask() {
        std::uint16_t mask = 16; // Mod2, where most keymaps put it
        const auto cookie = xcb_get_modifier_mapping(connection_);
        CPtr<xcb_get_modifier_mapping_reply_t> reply(
            xcb_get_modifier_mapping_reply(connection_, cookie, nullptr));
        if (!reply) {
            return mask;
        }
        const std::vector<xcb_keycode_t> numLock = keycodesOf(kNumLockKeysym);
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                for (const xcb_keycode_t candidate : numLock) {
                    // Zero marks an unused slot in the table.
                    if (code != 0 && code == candidate) {
                        return static_cast<std::uint16_t>(1u << modifier);
                    }
                }
            }
        }
        return mask;
    }

    void run() {
        const int serverFd = xcb_get_file_descriptor(connection_);
        while (!stopping_) {
            // Drained before poll(), because xcb may already have read events from the socket into
            // its own queue, where poll() does not see them.
            while (auto* raw = xcb_poll_for_event(connection_)) {
                CPtr<xcb_generic_event_t> event(raw);
                handle(*event);
            }
            if (xcb_connection_has_error(connection_)) {
                return;
            }
            pollfd fds[2] = {{serverFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(fds, 2, timeoutMilliseconds()) < 0 && errno != EINTR) {
                return;
            }
            // The eventfd is written only by the destructor, so any activity on it means stop.
            if (fds[1].revents != 0) {
                return;
            }
            expirePending();
        }
    }

    // Gives poll() -1, to wait without limit, when no press is pending. Only this thread sets a
    // pending press, so no new deadline can appear while it sleeps.
    int timeoutMilliseconds() {
        std::lock_guard lock(mutex_);
        if (!pending_) {
            return -1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            pending_->deadline - Clock::now());
        // The cast drops the fraction, so one millisecond is added to avoid waking just before the
        // deadline: 2.7 ms left becomes 3. An overdue press gives 0 and poll() returns at once.
        return static_cast<int>(std::max<std::int64_t>(0, left.count() + 1));
    }

    // An unanswered press is replayed to the focus, so a slow or absent answer holds the keyboard
    // only until the deadline. The handler is called after the lock is released, and a later
    // answer() for that serial finds nothing pending.
    void expirePending() {
        std::uint64_t expired = 0;
        {
            std::lock_guard lock(mutex_);
            if (!pending_ || Clock::now() < pending_->deadline) {
                return;
            }
            expired = pending_->serial;
            releasePendingLocked(/*replay=*/true);
            xcb_flush(connection_);
        }
        if (onTimeout_) {
            onTimeout_(expired);
        }
    }

    void handle(const xcb_generic_event_t& event) {
        // The top bit only marks events sent by another client with SendEvent; the rest is the
        // type.
        const std::uint8_t type = event.response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            remap(reinterpret_cast<const xcb_mapping_notify_event_t&>(event));
            return;
        }
        if (type == XCB_KEY_RELEASE) {
            const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
            std::lock_guard lock(mutex_);
            held_[release.detail] = false;
            lastRelease_[release.detail] = release.time;
            return;
        }
        if (type != XCB_KEY_PRESS) {
            return;
        }
        const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
        Press reported;
        {
            std::lock_guard lock(mutex_);
            const std::optional<std::uint64_t> grabID = grabOf(press.detail, press.state);
            const auto released = lastRelease_.find(press.detail);
            // Autorepeat shows up either as another press with no release between, or as a release
            // and a press with the same server time. A release at 5000 followed by a press at 5000
            // is a repeat; a press at 5120 is a new one.
            reported.isAutorepeat =
                held_[press.detail] ||
                (released != lastRelease_.end() && released->second == press.time);
            if (mode_ == Mode::asking) {
                // A second frozen press cannot come before the first is answered; should one
                // still be waiting, it goes on to the focus.
                releasePendingLocked(/*replay=*/true);
            }
            if (!grabID) {
                if (mode_ == Mode::asking) {
                    // The grab may have been dropped after the server sent this press. It is
                    // replayed at once to thaw the keyboard; serial 0 belongs to no reported
                    // press, as those start at 1.
                    pending_ = Pending{0, press.time, press.detail, {}};
                    releasePendingLocked(/*replay=*/true);
                    xcb_flush(connection_);
                }
                return;
            }
            reported.grabID = *grabID;
            reported.state = press.state;
            reported.serverTime = press.time;
            reported.serial = ++lastSerial_;
            if (mode_ == Mode::asking) {
                pending_ = Pending{reported.serial, press.time, press.detail,
                                   Clock::now() + verdictTimeout};
                // Stays false until answer() keeps the press. After a replay the release goes to
                // the focused window and not here, so a true value would stick and make the next
                // press look like a repeat.
                held_[press.detail] = false;
            } else {
                held_[press.detail] = true;
            }
        }
        // The pending press is already recorded and the mutex free, so the handler may answer
        // before it returns.
        onPress_(reported);
    }

    std::optional<std::uint64_t> grabOf(xcb_keycode_t keycode, std::uint16_t state) const {
        // The lock keys are taken out to undo variantsOf(): with a Lock bit of 2 and a Num Lock
        // bit of 16, state 22 becomes 4 and matches a grab made for 4.
        const std::uint16_t significant = state & ~(lockMask | numLockMask_);
        for (const auto& [id, grab] : grabs_) {
            const bool keyMatches = std::find(grab.keycodes.begin(), grab.keycodes.end(),
                                              keycode) != grab.keycodes.end();
            if (keyMatches && (grab.modifiers == anyModifier || grab.modifiers == significant)) {
                return id;
            }
        }
        return std::nullopt;
    }

    // The keyboard's mapping changed: the keysyms may sit on other keys now.
    void remap(const xcb_mapping_notify_event_t& notify) {
        std::lock_guard lock(mutex_);
        xcb_refresh_keyboard_mapping(symbols_, const_cast<xcb_mapping_notify_event_t*>(&notify));
        if (notify.request == XCB_MAPPING_MODIFIER) {
            // Released while the old Num Lock mask is still in place, since the variants computed
            // from the new one could differ from those grabbed.
            for (const auto& [id, grab] : grabs_) {
                ungrabLocked(grab);
            }
            numLockMask_ = lookUpNumLockMask();
        } else if (notify.request != XCB_MAPPING_KEYBOARD) {
            return;
        }
        for (auto& [id, grab] : grabs_) {
            // Must come before the keycodes are replaced, or the grabs on the old keys would stay
            // behind.
            ungrabLocked(grab);
            grab.keycodes = keycodesOf(grab.keysym);
            grabLocked(grab);
        }
        xcb_flush(connection_);
    }

    const Mode mode_;
    const PressHandler onPress_;
    const TimeoutHandler onTimeout_;
    xcb_connection_t* connection_ = nullptr; // owned; thread-safe
    xcb_window_t root_ = XCB_WINDOW_NONE;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_ = false;
    // Atomic because numLockMask() reads it without the mutex while remap() may be writing it.
    std::atomic<std::uint16_t> numLockMask_ = 16;
    std::thread thread_ = {};

    std::mutex mutex_; // guards what follows
    xcb_key_symbols_t* symbols_ = nullptr;
    std::map<std::uint64_t, Grab> grabs_ = {};
    std::uint64_t lastGrabID_ = 0;
    std::uint64_t lastSerial_ = 0;
    std::optional<Pending> pending_ = std::nullopt;
    // Keys whose press was kept here and whose release has not arrived yet.
    std::map<xcb_keycode_t, bool> held_ = {};
    std::map<xcb_keycode_t, std::uint32_t> lastRelease_ = {};
};

// Returns null when the connection or its setup fails. The press handler is called without a
// check, so it must not be empty; the timeout handler may be.
std::unique_ptr<X11KeyGrabber> X11KeyGrabber::open(const std::optional<std::string>& display,
                                                   Mode mode, PressHandler onPress,
                                                   TimeoutHandler onTimeout) {
    auto impl = std::make_unique<Impl>(mode, std::move(onPress), std::move(onTimeout));
    if (!impl->connect(display)) {
        return nullptr;
    }
    return std::unique_ptr<X11KeyGrabber>(new X11KeyGrabber(std::move(impl)));
}

X11KeyGrabber::X11KeyGrabber(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it. It blocks
// until the internal thread has ended.
X11KeyGrabber::~X11KeyGrabber() = default;

std::optional<std::uint64_t> X11KeyGrabber::grab(std::uint32_t keysym, std::uint16_t modifiers) {
    return impl_->grab(keysym, modifiers);
}

void X11KeyGrabber::ungrab(std::uint64_t grabID) {
    impl_->ungrab(grabID);
}

void X11KeyGrabber::answer(std::uint64_t serial, bool replay) {
    impl_->answer(serial, replay);
}

std::uint16_t X11KeyGrabber::numLockMask() const {
    return impl_->numLockMask();
}

} // namespace velmora::live
