#pragma once

#include "platform/ui/MediaClock.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace velmora::ui {

class DisplayLink;
class Layer;

// The frame hub of the main thread: it keeps the time presentation values are shown at, and
// each step(now) fires the running display links, ends the animations whose time is up and runs
// the completions that became due. Nothing moves between steps: the backend steps it once per
// display frame, tests step it by hand after moving a manual clock. Layers find it as the
// animator current on their thread; without one, no animation runs. Main thread.
class Animator {
public:
    // An animator on `clock` that becomes the current one of this thread for its lifetime.
    explicit Animator(const MediaClock& clock);
    ~Animator();

    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // The animator of this thread, or nullptr.
    static Animator* current();

    const MediaClock& clock() const { return clock_; }
    // The clock's time now: when an animation added now begins.
    double now() const { return clock_.now(); }
    // The time of the last step: the time presentation values are shown at.
    double frameTime() const { return frameTime_; }

    // Advances to `now` (never back): fires the running display links, ends animations whose
    // time is up, and runs the completions due, in that order.
    void step(double now);
    // Advances to the clock's time.
    void step() { step(clock_.now()); }

    // True while anything needs frames: a running animation or display link, or a completion
    // waiting for the next step.
    bool needsFrames() const;
    // Called when frames may be needed again, so that the backend starts stepping.
    void setFrameRequestHandler(std::function<void()> handler);
    // The expected interval between steps (the display's refresh period).
    double frameInterval() const { return frameInterval_; }
    void setFrameInterval(double interval);

    // Test seam: the number of layers with running animations.
    std::size_t animatingLayerCountForTesting() const { return layers_.size(); }

private:
    friend class DisplayLink;
    friend class Layer;
    friend class Transaction;

    void addRunningLink(DisplayLink& link);
    void removeRunningLink(DisplayLink& link);
    void layerDidStartAnimating(Layer& layer);
    void layerDidStopAnimating(Layer& layer);
    // Runs `callback` at the next step.
    void enqueue(std::function<void()> callback);
    void requestFrames();

    const MediaClock& clock_; // not owned; outlives the animator
    double frameTime_ = 0;
    double frameInterval_ = 1.0 / 60;
    Animator* previous_ = nullptr;    // not owned: the animator that was current before this one
    std::vector<Layer*> layers_;      // not owned: each layer leaves the list when it goes
    std::vector<DisplayLink*> links_; // not owned: each link leaves the list when it stops
    std::vector<std::function<void()>> pending_;
    std::function<void()> frameRequestHandler_;
};

} // namespace velmora::ui
