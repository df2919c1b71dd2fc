#pragma once

#include "core/model/LauncherError.h"
#include "presentation/display/DismissReason.h"
#include "presentation/launcher/DisplayOptions.h"
#include "presentation/launcher/HitCell.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {

// What the drag and its drop need of the launcher view controller: the state they decide
// from, and the page turns, renders and edit-session steps they ask for.
class DragHost {
public:
    virtual ~DragHost() = default;

    // State.
    virtual const LauncherSceneReducer& scene() const = 0;
    virtual void setScene(LauncherSceneReducer scene) = 0;
    virtual void setEditing(bool editing) = 0;
    virtual const DisplayOptions& displayOptions() const = 0;
    // The last main grid, if one was laid out.
    virtual const std::optional<GridLayoutEngine::Layout>& mainLayout() const = 0;
    // How many pages the main surface shows.
    virtual std::int64_t surfacePageCount() const = 0;
    // The hit cells of the shown main page and of the open folder's page.
    virtual const std::vector<HitCell>& mainCells() const = 0;
    virtual const std::vector<HitCell>& folderCells() const = 0;

    // Views and pages.
    virtual void render(bool animatedReflow) = 0;
    // Rebuilds the content from the layout without drawing.
    virtual void rebuildContent() = 0;
    // Makes main page `page` current, clamped.
    virtual void goToPage(std::int64_t page) = 0;
    virtual void finishSlideNow() = 0;
    virtual void slidePage(std::int64_t delta, double fromOffset) = 0;
    // Starts a frame-rate sample labelled `label` for the tracking evidence.
    virtual void sampleFrames(const std::string& label) = 0;

    // Edit sessions and failures.
    // Opens an edit session under its own conditions; `implicit` when the drag asks.
    virtual void beginEditSession(bool implicit) = 0;
    virtual bool isEditSessionImplicit() const = 0;
    // Throws the session's draft away without rendering.
    virtual void discardEditSession() = 0;
    virtual void commitEditSession(std::optional<DismissReason> dismissAfter,
                                   bool animatedReflow) = 0;
    virtual void noteFailure(const core::LauncherError& error) = 0;
    // One line for the diagnostics log.
    virtual void diagnostic(const std::string& line) = 0;
};

} // namespace velmora::presentation
