/*
 * Drives an edit session between the host's scene and the coordinator's draft. A session begins by
 * switching the scene to editing before the coordinator opens it, and ends either by discarding
 * the draft or by a commit that runs as a task on the main executor. The task holds the controller
 * weakly, so a save can outlast it, and any dismissal waits for that save.
 */
#include "presentation/launcher/EditSessionController.h"

#include "coordinator/LayoutCoordinator.h"
#include "presentation/launcher/EditSessionHost.h"

namespace velmora::presentation {

EditSessionController::EditSessionController(EditSessionHost& host,
                                             coordinator::LayoutCoordinator& coordinator,
                                             base::Executor& mainExecutor)
    : host_(host), coordinator_(coordinator), mainExecutor_(mainExecutor) {}

void EditSessionController::begin(bool implicit) {
    const LauncherSceneReducer& scene = host_.scene();
    if (coordinator_.isReadOnly() || !scene.query.empty() || scene.isEditing ||
        host_.displayOptions().sort != core::SortMode::custom) {
        return;
    }
    host_.setEditing(true);
    implicit_ = implicit;
    coordinator_.beginEdit();
    host_.requestEligibilityForVisibleApps();
    host_.render(false);
}

void EditSessionController::beginOptionDriven() {
    optionDriven_ = true;
    begin(false);
}

// Edit mode is left here first because commit leaves the scene's editing state alone.
void EditSessionController::endOptionDriven() {
    optionDriven_ = false;
    host_.setEditing(false);
    commit(std::nullopt, false);
}

void EditSessionController::cancel() {
    discard();
    host_.render(false);
}

void EditSessionController::discard() {
    coordinator_.cancelEdit();
    forgetSession();
}

// Shared by discard and commit, so both session flags already read false while a save is still
// running.
void EditSessionController::forgetSession() {
    implicit_ = false;
    optionDriven_ = false;
    host_.clearEligibility();
}

void EditSessionController::commit(std::optional<DismissReason> dismissAfter, bool animatedReflow) {
    forgetSession();
    // Without a draft there is nothing to wait for, so the render and any dismissal happen at
    // once.
    if (!coordinator_.draft()) {
        host_.render(animatedReflow);
        if (dismissAfter) {
            host_.dismiss(*dismissAfter);
        }
        return;
    }
    base::startTask(mainExecutor_, runCommit(weakFactory_.weak(), dismissAfter));
    // The draft stays on screen until the save has finished.
    host_.render(animatedReflow);
}

base::Task<void> EditSessionController::runCommit(base::WeakPtr<EditSessionController> self,
                                                  std::optional<DismissReason> dismissAfter) {
    std::optional<core::LauncherError> failure;
    try {
        // The controller may be destroyed before the task gets to run.
        if (!self) {
            co_return;
        }
        co_await self->coordinator_.commitEdit();
    } catch (const core::LauncherError& error) {
        failure = error;
    } catch (...) {
        // Any other exception becomes a storage failure, so finishCommit still runs and a
        // requested dismissal is not lost.
        failure = core::LauncherError::storageFailure("the layout could not be saved");
    }
    // Checked again because the controller can go away while the save is suspended.
    if (self) {
        self->finishCommit(failure, dismissAfter);
    }
}

void EditSessionController::finishCommit(const std::optional<core::LauncherError>& failure,
                                         std::optional<DismissReason> dismissAfter) {
    if (failure) {
        host_.noteFailure(*failure);
    }
    host_.render(false);
    if (dismissAfter) {
        host_.dismiss(*dismissAfter);
    }
}

} // namespace velmora::presentation
