#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::live {

// Passive key grabs on the root window of an X server, on a connection and thread of its own:
// the grabbed combinations reach this process wherever the keyboard's focus is. Each grab is
// made with the lock-key variants (Caps Lock, Num Lock), so that a lit lock key does not turn
// the shortcut off. A synchronous grabber freezes the keyboard at each grabbed press until it
// is answered: the press is then taken, or replayed to the window that has the focus as if
// nothing had grabbed it; one not answered within `verdictTimeout` is replayed and reported.
// Grabs are made and removed on any thread; the handlers run on the grabber's thread.
class X11KeyGrabber {
public:
    enum class Mode { taking, asking };

    // The X modifier bits of a grab and of a press's state.
    static constexpr std::uint16_t shiftMask = 1;
    static constexpr std::uint16_t lockMask = 2;
    static constexpr std::uint16_t controlMask = 4;
    static constexpr std::uint16_t mod1Mask = 8;  // Alt
    static constexpr std::uint16_t mod4Mask = 64; // Super
    static constexpr std::uint16_t anyModifier = 0x8000;

    // How long an asking grabber waits for an answer.
    static constexpr std::chrono::milliseconds verdictTimeout{1000};

    struct Press {
        std::uint64_t grabID = 0;   // which grab it matched
        std::uint16_t state = 0;    // the modifiers held, lock keys included
        std::uint32_t serverTime = 0;
        bool isAutorepeat = false;  // the key is held and the keyboard repeats it
        std::uint64_t serial = 0;   // names the press in answer()
    };
    using PressHandler = std::function<void(const Press&)>;
    // The press named by the serial was replayed unanswered.
    using TimeoutHandler = std::function<void(std::uint64_t serial)>;

    // A grabber on `display` (DISPLAY when none); nothing without an X server.
    static std::unique_ptr<X11KeyGrabber> open(const std::optional<std::string>& display,
                                               Mode mode, PressHandler onPress,
                                               TimeoutHandler onTimeout = {});
    // Removes every grab, releases a frozen keyboard and joins the thread.
    ~X11KeyGrabber();

    X11KeyGrabber(const X11KeyGrabber&) = delete;
    X11KeyGrabber& operator=(const X11KeyGrabber&) = delete;

    // Grabs every key that sends `keysym`, with `modifiers` (or anyModifier) held; answers the
    // grab's identifier, or nothing when no key sends it or another client holds the grab.
    std::optional<std::uint64_t> grab(std::uint32_t keysym, std::uint16_t modifiers);
    // Removes a grab; unknown identifiers are ignored.
    void ungrab(std::uint64_t grabID);
    // Answers the frozen press `serial`: taken, or replayed to the focus. Late answers (after a
    // time-out, or for a press already answered) are ignored.
    void answer(std::uint64_t serial, bool replay);

    // The modifier bit that Num Lock sets in a press's state on this server.
    std::uint16_t numLockMask() const;

private:
    class Impl;
    explicit X11KeyGrabber(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora::live
