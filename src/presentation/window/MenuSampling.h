#pragma once

#include "presentation/window/MenuBarInteraction.h"

#include <functional>
#include <vector>

namespace velmora::base {
class Scheduler;
class UptimeClock;
} // namespace velmora::base
namespace velmora::ui {
class WindowServer;
}

namespace velmora::presentation {

// The pointer, window-list and timer operations the menu-bar interaction samples with.
struct MenuSampling {
    std::function<base::Point()> pointer;
    std::function<std::vector<MenuBarInteraction::Popup>()> popups;
    std::function<MenuBarInteraction::Cancel(std::function<void()> action, double interval)>
        schedule;

    // The live operations: the window server's pointer and repeating timers on `scheduler`.
    // No desktop here lists other applications' menus, so the window list is empty. Both must
    // outlive what the operations are handed to.
    static MenuSampling live(const ui::WindowServer& windowServer, base::Scheduler& scheduler);
};

// Runs `action` on `scheduler` every `interval` seconds until the answered closure is called.
MenuBarInteraction::Cancel scheduleRepeating(base::Scheduler& scheduler,
                                             std::function<void()> action, double interval);

// The live clock and one-shot timer of the desktop-settle rule: `clock`'s uptime and delayed
// work on `scheduler`, both outliving the interaction.
MenuBarInteraction::SpaceSettle liveSpaceSettle(const base::UptimeClock& clock,
                                                base::Scheduler& scheduler);

} // namespace velmora::presentation
