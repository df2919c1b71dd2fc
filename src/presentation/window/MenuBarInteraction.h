#pragma once

#include "base/Geometry.h"
#include "base/WeakPtr.h"
#include "presentation/window/MenuDecisionRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {

// Keeps the menu bar reachable above the shown launcher and judges other applications'
// activations meanwhile. Ten times a second it samples the pointer: entering the menu-bar band
// hides the cover and hands activation to the application that was in front (the origin), so
// its menus show in the real menu bar; leaving it shows the cover and takes the key window
// back. An activation it caused is consumed; another application's dismisses the launcher,
// unless it is only the echo of a desktop change right after the launcher appeared. It reaches
// the system only through its Environment. Main thread.
class MenuBarInteraction {
public:
    // Ends a timer or a delayed action; harmless after it ran, or twice.
    using Cancel = std::function<void()>;
    using PID = std::int32_t;

    // A window on screen, for telling whether one of the origin's menus is open.
    struct Popup {
        PID ownerPID = 0;
        int layer = 0;    // its window level; 101 and above are pop-up menus
        base::Rect frame; // global screen space, y up
    };

    // The clock and one-shot timer of the desktop-settle rule.
    struct SpaceSettle {
        std::function<double()> now; // monotonic seconds
        std::function<Cancel(std::function<void()> action, double delay)> after;
    };

    // What the interaction asks of the system; fixed at construction.
    struct Environment {
        PID ownPID = 0;
        std::function<base::Point()> pointer; // global screen space, y up
        std::function<std::optional<PID>()> frontPID;
        std::function<std::optional<PID>()> originPID;
        // An origin exists, is another application and still runs.
        std::function<bool()> originValid;
        std::function<std::vector<Popup>()> popups;
        // Hands activation to the origin; answers whether the request was accepted.
        std::function<bool()> yieldOrigin;
        std::function<void(bool visible)> setCoverVisible;
        std::function<void()> restoreKeyIfNeeded;
        // Dismisses the launcher as a background dismissal.
        std::function<void()> dismiss;
        // Runs `action` every `interval` seconds until cancelled.
        std::function<Cancel(std::function<void()> action, double interval)> schedule;
        std::function<void(const MenuDecisionRecord&)> recordDecision;
        // None turns the desktop-settle rule off.
        std::optional<SpaceSettle> spaceSettle = std::nullopt;
    };

    // An idle interaction over `environment`.
    explicit MenuBarInteraction(Environment environment);
    // Stops sampling.
    ~MenuBarInteraction();

    MenuBarInteraction(const MenuBarInteraction&) = delete;
    MenuBarInteraction& operator=(const MenuBarInteraction&) = delete;

    // Begins sampling for the menu-bar `band` of the launcher window's frame `screen`.
    void start(base::Rect band, base::Rect screen);
    // Ends sampling and forgets every expectation and held receipt.
    void stop();
    // Takes one pointer sample (the timer's action).
    void sample();
    // Judges the activation of the application `pid`.
    void activated(PID pid);
    // The active desktop changed.
    void activeSpaceChanged();
    // Answers whether this application's resignation should dismiss the launcher, and clears
    // the confirmed receipt: call it exactly once per resignation.
    bool shouldDismissOnResign();

    bool isSampling() const { return isSampling_; }
    bool exposingMenu() const { return exposingMenu_; }
    const std::optional<PID>& expectedActivation() const { return expectedActivation_; }
    bool hasPendingReceipt() const { return pendingReceipt_.has_value(); }

private:
    // Whether `point` lies in the band, every edge counted; an empty band holds nothing.
    bool inBand(base::Point point) const;
    // Holds a "dismissed" receipt while a desktop change may still come; false when it applies
    // at once (with `record` turned "spaceSettled" where one just came).
    bool holdDismissal(MenuDecisionRecord& record);
    void resolvePending(const std::string& decision);
    void carryOut(const MenuDecisionRecord& record);
    void report(const MenuDecisionRecord& record) const;

    Environment environment_;
    bool isSampling_ = false;
    base::Rect band_;
    base::Rect screen_;
    Cancel cancelSampling_ = nullptr;
    bool exposingMenu_ = false;
    std::optional<PID> expectedActivation_ = std::nullopt;
    bool expectedMenuYield_ = false;
    bool receiptConfirmed_ = false;
    std::optional<double> startedAt_ = std::nullopt;
    std::optional<double> lastSpaceChange_ = std::nullopt;
    std::optional<MenuDecisionRecord> pendingReceipt_ = std::nullopt;
    std::optional<double> pendingAt_ = std::nullopt;
    Cancel cancelPending_ = nullptr;
    // Timers and delayed actions hold the interaction through this; last, so they read null
    // before anything else goes.
    base::WeakPtrFactory<MenuBarInteraction> weakFactory_{this};
};

} // namespace velmora::presentation
