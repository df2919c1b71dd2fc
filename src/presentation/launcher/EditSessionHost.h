#pragma once

#include "core/model/LauncherError.h"
#include "presentation/display/DismissReason.h"
#include "presentation/launcher/DisplayOptions.h"
#include "presentation/scene/LauncherSceneReducer.h"

namespace velmora::presentation {

// What the edit session needs of the launcher view controller.
class EditSessionHost {
public:
    virtual ~EditSessionHost() = default;

    virtual const LauncherSceneReducer& scene() const = 0;
    // Enters or leaves edit mode in the scene (the jiggle and the badges follow at the render).
    virtual void setEditing(bool editing) = 0;
    virtual const DisplayOptions& displayOptions() const = 0;
    virtual void render(bool animatedReflow) = 0;
    // Shows a failure in the status line.
    virtual void noteFailure(const core::LauncherError& error) = 0;
    // Hides the launcher for `reason`.
    virtual void dismiss(DismissReason reason) = 0;
    // Starts the delete-eligibility checks of the applications in view.
    virtual void requestEligibilityForVisibleApps() = 0;
    // Forgets every eligibility check, done, queued or running.
    virtual void clearEligibility() = 0;
};

} // namespace velmora::presentation
