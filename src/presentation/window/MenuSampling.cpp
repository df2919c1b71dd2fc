/*
 * Supplies the live pointer, window-list and timer closures that menu-bar sampling runs on. A
 * repeating timer is a chain of one-shot jobs: a firing runs the action, then schedules its
 * successor, and the closure handed back to the caller breaks the chain. The scheduler, window
 * server and clock are captured by reference, so they have to outlive the closures.
 */
#include "presentation/window/MenuSampling.h"

#include "base/Clock.h"
#include "base/Scheduler.h"
#include "platform/ui/WindowServer.h"

#include <memory>

namespace velmora::presentation {
namespace {

// A timer that runs its action every interval until cancelled. Each firing schedules the next,
// so the pending work owns the timer and a cancelled one ends its chain.
class RepeatingTimer : public std::enable_shared_from_this<RepeatingTimer> {
public:
    RepeatingTimer(base::Scheduler& scheduler, double interval, std::function<void()> action)
        : scheduler_(scheduler), interval_(interval), action_(std::move(action)) {}

    // Needs a shared_ptr to own the timer already, since shared_from_this() throws otherwise; that
    // is why scheduleRepeating() makes the timer first and arms it in a second step.
    void arm() {
        next_ = scheduler_.schedule(interval_, [self = shared_from_this()] { self->fire(); });
    }
    void cancel() {
        cancelled_ = true;
        next_.cancel();
        action_ = nullptr;
    }

private:
    void fire() {
        if (cancelled_) {
            return;
        }
        // cancel() empties action_, so calling the member directly would destroy the function
        // during its own call.
        auto action = action_; // the action may cancel the timer
        action();
        // Checked again because the action may have cancelled; rearming then would revive the
        // chain with an empty action.
        if (!cancelled_) {
            arm();
        }
    }

    base::Scheduler& scheduler_; // not owned; outlives the timer
    double interval_ = 0;
    std::function<void()> action_;
    base::TimerHandle next_;
    bool cancelled_ = false;
};

} // namespace

MenuSampling MenuSampling::live(const ui::WindowServer& windowServer, base::Scheduler& scheduler) {
    MenuSampling sampling;
    sampling.pointer = [&windowServer] { return windowServer.mouseLocation(); };
    sampling.popups = [] { return std::vector<MenuBarInteraction::Popup>{}; };
    sampling.schedule = [&scheduler](std::function<void()> action, double interval) {
        return scheduleRepeating(scheduler, std::move(action), interval);
    };
    return sampling;
}

MenuBarInteraction::Cancel scheduleRepeating(base::Scheduler& scheduler,
                                             std::function<void()> action, double interval) {
    auto timer = std::make_shared<RepeatingTimer>(scheduler, interval, std::move(action));
    timer->arm();
    return [timer] { timer->cancel(); };
}

MenuBarInteraction::SpaceSettle liveSpaceSettle(const base::UptimeClock& clock,
                                                base::Scheduler& scheduler) {
    MenuBarInteraction::SpaceSettle settle;
    settle.now = [&clock] { return clock.now(); };
    settle.after = [&scheduler](std::function<void()> action, double delay) {
        const base::TimerHandle handle = scheduler.schedule(delay, std::move(action));
        return MenuBarInteraction::Cancel([handle] { handle.cancel(); });
    };
    return settle;
}

} // namespace velmora::presentation
