/*
 * Builds the table of closures through which the menu-bar interaction reaches the window
 * controller. Queries about the front and origin applications go to the foreground context, cover
 * and key changes go to the windows, and a dismissal goes to the display coordinator. Each closure
 * checks a weak pointer first, so the interaction can be owned by the controller without keeping
 * it alive.
 */
#include "presentation/window/LauncherMenuBindings.h"

#include "presentation/display/DisplayCoordinator.h"
#include "presentation/display/ForegroundContext.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"
#include "presentation/window/MenuBarCoverPanel.h"

#include <limits>
#include <string>

namespace velmora::presentation {

MenuBarInteraction::Environment
LauncherMenuBindings::environment(LauncherWindowController& controller) {
    // Every binding reads the windows in the fields at the moment of the call, so it keeps
    // working after they were rebuilt, and does nothing once the controller is gone.
    const auto weak = controller.weakFactory_.weak();
    MenuBarInteraction::Environment environment;
    // The process id and the sampling hooks are taken once, here; the closures below look things
    // up on each call instead.
    environment.ownPID = controller.foregroundContext_.ownPID();
    environment.pointer = controller.menuSampling_.pointer;
    environment.popups = controller.menuSampling_.popups;
    environment.schedule = controller.menuSampling_.schedule;
    environment.frontPID = [weak]() -> std::optional<std::int32_t> {
        auto* self = weak.get();
        if (self == nullptr) {
            return std::nullopt;
        }
        const auto front = self->foregroundContext_.frontmost();
        return front ? std::optional(front->processIdentifier) : std::nullopt;
    };
    environment.originPID = [weak]() -> std::optional<std::int32_t> {
        auto* self = weak.get();
        if (self == nullptr || !self->foregroundContext_.origin()) {
            return std::nullopt;
        }
        return self->foregroundContext_.origin()->processIdentifier;
    };
    // An origin is valid only if it is another process than ours and still running.
    environment.originValid = [weak] {
        auto* self = weak.get();
        if (self == nullptr) {
            return false;
        }
        const auto& origin = self->foregroundContext_.origin();
        return origin && origin->processIdentifier != self->foregroundContext_.ownPID() &&
               !origin->isTerminated();
    };
    environment.yieldOrigin = [weak] {
        auto* self = weak.get();
        return self != nullptr && self->foregroundContext_.yieldOriginForMenu();
    };
    environment.setCoverVisible = [weak](bool visible) {
        auto* self = weak.get();
        if (self == nullptr) {
            return;
        }
        // Opacity and scale are refreshed before the cover returns, and orderCoverFront still
        // keeps it out when the band is empty.
        if (visible) {
            self->updateCover();
            self->orderCoverFront();
        } else {
            self->coverPanel_->orderOut();
        }
    };
    environment.restoreKeyIfNeeded = [weak] {
        auto* self = weak.get();
        if (self != nullptr && !self->window_->isKeyWindow()) {
            self->window_->makeKeyWindow();
        }
    };
    environment.dismiss = [weak] {
        if (auto* self = weak.get()) {
            self->display_.dismiss(DismissReason::background);
        }
    };
    // Passes on only receipts that say \"dismissed\" or \"spaceSettled\" and carry a process id;
    // everything else is dropped silently.
    environment.recordDecision = [weak](const MenuDecisionRecord& record) {
        auto* self = weak.get();
        if (self == nullptr || !self->onExternalActivationDecision ||
            record.name != "menu.receipt") {
            return;
        }
        // get_if gives null both for an absent field and for one of another type, so the single
        // null check below covers both.
        const auto* decision = std::get_if<std::string>(record.field("decision"));
        const auto* pid = std::get_if<std::int64_t>(record.field("payloadPID"));
        // The range check comes before the narrowing cast: 3000000000 is above the 32-bit maximum
        // of 2147483647 and is dropped rather than turned into another process id.
        if (decision == nullptr || pid == nullptr ||
            (*decision != "dismissed" && *decision != "spaceSettled") ||
            *pid < std::numeric_limits<std::int32_t>::min() ||
            *pid > std::numeric_limits<std::int32_t>::max()) {
            return;
        }
        self->onExternalActivationDecision(static_cast<std::int32_t>(*pid), *decision);
    };
    environment.spaceSettle = liveSpaceSettle(controller.uptime_, controller.scheduler_);
    return environment;
}

} // namespace velmora::presentation
