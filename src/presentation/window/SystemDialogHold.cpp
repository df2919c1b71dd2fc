/*
 * Passes the duty to end a hold from object to object: pending_ marks the one that still owes the
 * call, and a move clears it in the source.
 */
#include "presentation/window/SystemDialogHold.h"

#include "presentation/window/LauncherWindowController.h"

#include <utility>

namespace velmora::presentation {

SystemDialogHold::SystemDialogHold(SystemDialogHold&& other) noexcept
    : controller_(std::move(other.controller_)), ending_(std::move(other.ending_)),
      pending_(std::exchange(other.pending_, false)) {}

SystemDialogHold& SystemDialogHold::operator=(SystemDialogHold&& other) noexcept {
    if (this != &other) {
        // The hold kept here must end first, while its own controller and ending are still in
        // place.
        end();
        controller_ = std::move(other.controller_);
        ending_ = std::move(other.ending_);
        pending_ = std::exchange(other.pending_, false);
    }
    return *this;
}

SystemDialogHold::~SystemDialogHold() {
    end();
}

void SystemDialogHold::end() {
    if (!std::exchange(pending_, false)) {
        return;
    }
    if (auto* controller = controller_.get()) {
        controller->endSystemDialogHold(ending_);
    }
}

} // namespace velmora::presentation
