#pragma once

#include <functional>

namespace velmora::ui {

class Animator;

// A callback once per display frame while running. Frames come from the animator current on
// the thread when it starts (the backend steps it at the display's rate; tests step it by
// hand). Main thread.
class DisplayLink {
public:
    // Called with the link itself; read the frame's times from it.
    using Callback = std::function<void(DisplayLink& link)>;

    explicit DisplayLink(Callback callback);
    ~DisplayLink();

    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Starts calling back from the next frame; does nothing while running or without an
    // animator on this thread.
    void start();
    // Stops calling back; the link can be started again.
    void stop();
    bool isRunning() const { return animator_ != nullptr; }

    // The media time of the current frame.
    double timestamp() const { return timestamp_; }
    // The media time the next frame is expected at.
    double targetTimestamp() const { return targetTimestamp_; }
    // The interval between frames.
    double duration() const { return targetTimestamp_ - timestamp_; }

private:
    friend class Animator;

    // A frame at `now`, the next one expected `interval` later.
    void fire(double now, double interval);

    Callback callback_;
    Animator* animator_ = nullptr; // not owned; set while running
    double timestamp_ = 0;
    double targetTimestamp_ = 0;
};

} // namespace velmora::ui
