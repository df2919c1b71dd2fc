#pragma once

#include "base/WeakPtr.h"

#include <functional>

namespace velmora::presentation {

class LauncherWindowController;

// Keeps the shown launcher up while a system password dialog is in front, from
// LauncherWindowController::beginSystemDialogHold until end() or, on every other path out of
// the scope that holds it (an early return, an exception), its destruction. Ending brings the
// application back to the front and lets the hold go once it is active again, at the latest
// after the grace period. Move-only; main thread.
class SystemDialogHold {
public:
    // How the hold ends.
    struct Ending {
        double grace = 1.0; // seconds at most the hold outlasts its end
        // Whether the application is active; none asks the foreground context.
        std::function<bool()> isActive = nullptr;
        // Activates the application; none brings it and the launcher window forward.
        std::function<void()> reactivate = nullptr;
        // Called when the grace period ran out with the application still inactive.
        std::function<void()> onStillInactive = nullptr;
    };

    SystemDialogHold() = default;
    SystemDialogHold(SystemDialogHold&& other) noexcept;
    SystemDialogHold& operator=(SystemDialogHold&& other) noexcept;
    SystemDialogHold(const SystemDialogHold&) = delete;
    SystemDialogHold& operator=(const SystemDialogHold&) = delete;
    // Ends the hold unless end() did.
    ~SystemDialogHold();

    // Ends the hold now; later calls do nothing.
    void end();
    // Whether end() is still to come.
    bool isPending() const { return pending_; }

private:
    friend class LauncherWindowController;
    SystemDialogHold(base::WeakPtr<LauncherWindowController> controller, Ending ending)
        : controller_(std::move(controller)), ending_(std::move(ending)), pending_(true) {}

    base::WeakPtr<LauncherWindowController> controller_;
    Ending ending_;
    bool pending_ = false;
};

} // namespace velmora::presentation
