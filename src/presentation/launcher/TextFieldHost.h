#pragma once

#include "base/Uuid.h"
#include "core/model/LauncherError.h"
#include "presentation/launcher/FocusMovement.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <optional>

namespace velmora::presentation {

// What the search field and the folder name field need of the launcher view controller.
class TextFieldHost {
public:
    virtual ~TextFieldHost() = default;

    virtual const LauncherSceneReducer& scene() const = 0;
    virtual void setScene(LauncherSceneReducer scene) = 0;
    virtual const LauncherSceneReducer::Content& content() const = 0;
    virtual void perform(const LauncherSceneReducer::Effect& effect) = 0;
    virtual void moveFocus(FocusDirection direction) = 0;
    virtual void render(bool animatedReflow) = 0;
    virtual void noteFailure(const core::LauncherError& error) = 0;
    // Leaves edit mode, committing the session, when the scene is editing.
    virtual void leaveEditModeCommitting() = 0;
    // Gives the keyboard to the grid.
    virtual void focusGrid() = 0;
    // The folder the open panel shows, while the content still holds it.
    virtual std::optional<base::Uuid> panelFolderID() const = 0;
};

} // namespace velmora::presentation
