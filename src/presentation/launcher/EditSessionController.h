#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "core/model/LauncherError.h"
#include "presentation/display/DismissReason.h"

#include <optional>

namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::presentation {

class EditSessionHost;

// The launcher's side of an edit session: entering edit mode on a draft of the layout,
// throwing the draft away, and committing it through the coordinator before the launcher
// hides. Main thread; the commit is a task on the main executor that holds this weakly.
class EditSessionController {
public:
    // Sessions go through `coordinator`; commits run on `mainExecutor`. Both outlive it.
    EditSessionController(EditSessionHost& host, coordinator::LayoutCoordinator& coordinator,
                          base::Executor& mainExecutor);

    EditSessionController(const EditSessionController&) = delete;
    EditSessionController& operator=(const EditSessionController&) = delete;

    // Enters edit mode when the layout is writable, no search runs, the scene is not editing
    // already and the order is custom; `implicit` when a drag (not the user) asks.
    void begin(bool implicit);
    // Enters edit mode for as long as Option is held.
    void beginOptionDriven();
    // Leaves the edit mode Option opened and commits it.
    void endOptionDriven();
    // Throws the draft away and renders; the caller has left edit mode.
    void cancel();
    // Throws the draft away without rendering: every other way out of a session that does not
    // keep its changes.
    void discard();
    // Saves the draft and then, when `dismissAfter` is given, hides the launcher (after the
    // save has finished, whether it worked or not); with no draft, renders and hides at once.
    // The caller has left edit mode.
    void commit(std::optional<DismissReason> dismissAfter, bool animatedReflow);

    // Whether the session was opened by a drag, and whether Option holds it.
    bool isImplicit() const { return implicit_; }
    bool isOptionDriven() const { return optionDriven_; }

private:
    void forgetSession();
    void finishCommit(const std::optional<core::LauncherError>& failure,
                      std::optional<DismissReason> dismissAfter);
    static base::Task<void> runCommit(base::WeakPtr<EditSessionController> self,
                                      std::optional<DismissReason> dismissAfter);

    EditSessionHost& host_;                       // not owned; the controller
    coordinator::LayoutCoordinator& coordinator_; // not owned
    base::Executor& mainExecutor_;                // not owned
    bool implicit_ = false;
    bool optionDriven_ = false;
    base::WeakPtrFactory<EditSessionController> weakFactory_{this};
};

} // namespace velmora::presentation
