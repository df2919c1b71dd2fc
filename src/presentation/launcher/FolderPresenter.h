#pragma once

#include "base/Geometry.h"
#include "base/Uuid.h"
#include "base/WeakPtr.h"
#include "core/model/FolderPage.h"
#include "core/model/LayoutFolder.h"
#include "platform/ui/ColorSpace.h"
#include "platform/ui/Transform3D.h"
#include "presentation/launcher/Drag.h"
#include "presentation/launcher/HitCell.h"
#include "presentation/launcher/ItemHandlers.h"
#include "presentation/launcher/ItemViewRegistry.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/VisualProfile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::ui {
class TextField;
class View;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class FolderPanelView;
class LauncherItemView;

// The open folder's panel over the main grid: made when a folder opens, filled with the item
// views of the shown folder page and its two neighbours side by side, its hit cells kept, its
// name and dots kept current, and taken down when the folder closes. It grows out of the
// folder's tile as it opens and shrinks back into it as it closes (only fading when the tile is
// not in view); with reduced motion or no visible window it comes and goes at once. A closing
// panel belongs to the view tree alone and leaves it when its zoom ends. Main thread.
class FolderPresenter {
public:
    // What one render shows of the open folder.
    struct Input {
        const core::LayoutFolder* folder = nullptr;           // null: no folder is open
        const std::vector<core::FolderPage>* pages = nullptr; // the folder's shown pages
        std::int64_t folderPage = 0;
        std::optional<std::int64_t> focusIndex = std::nullopt;
        const std::optional<Drag>* drag = nullptr; // the drag in flight, if any
        bool folderMotion = false; // a folder slide runs: no views are made meanwhile
        ui::ColorSpace space = ui::ColorSpace::deviceRGB;
        bool animated = false;
    };
    // Per item: configuring, moving and the transient state, as the controller decides.
    using ItemHandlers = presentation::ItemHandlers;

    // A presenter over `root`, putting the panel just above `pageStrip`.
    FolderPresenter(ui::View& root, ui::View& pageStrip, const GridLayoutEngine& layoutEngine,
                    const VisualProfile& profile, const ui::WindowServer& windowServer);
    ~FolderPresenter();

    FolderPresenter(const FolderPresenter&) = delete;
    FolderPresenter& operator=(const FolderPresenter&) = delete;

    // Shows, updates or closes the panel to match `input`.
    void update(const Input& input, const ItemHandlers& handlers);

    // Told a new panel's name field, to become its editing delegate.
    std::function<void(ui::TextField& nameField)> onNameFieldCreated = nullptr;
    // Told before the panel switches to another folder or closes (a swipe is abandoned, a
    // rename in progress ends).
    std::function<void()> onLeavingFolder = nullptr;
    // Told the page of a clicked folder dot.
    std::function<void(std::int64_t page)> onDotActivated = nullptr;
    // Where folder `folderID`'s tile shows on the main page, in the root view's coordinates;
    // none when it is not in view.
    std::function<std::optional<base::Rect>(const base::Uuid& folderID)> folderTileRect = nullptr;
    // Whether the panel may animate now: the window is visible and motion is not reduced.
    std::function<bool()> mayAnimate = nullptr;
    // Told the label of a zoom whose frames are worth sampling ("folderOpen", "folderClose").
    std::function<void(const std::string& label)> onSampleFrames = nullptr;

    // The panel while a folder is shown, else null.
    FolderPanelView* panel() const { return panel_.get(); }
    // The folder the panel shows.
    const std::optional<base::Uuid>& panelFolderID() const { return panelFolderID_; }
    // The geometry of the last folder layout.
    const std::optional<GridLayoutEngine::FolderGeometry>& geometry() const { return geometry_; }
    // The hit cells of the shown folder page, in slot order.
    const std::vector<HitCell>& cells() const { return cells_; }
    // The item views inside the panel.
    const ItemViewRegistry& views() const { return views_; }
    // The width of one folder page: the plate's, at least 1.
    double pageWidth() const;

    // Moves the folder's grid to horizontal offset `x` without animation.
    void setGridOffset(double x);
    // Stops every animation of the folder's grid.
    void stopGridAnimations();
    // Brightens the dot of folder page `page` and dims the others.
    void highlightDots(std::int64_t page);

private:
    void close();
    // A new panel of folder `folderID` comes into view, growing from the tile onto `plate`.
    void presentOpening(FolderPanelView& panel, const base::Uuid& folderID, base::Rect plate);
    // A panel that is no longer the presenter's leaves the view tree, shrinking from `plate`
    // into the tile of folder `folderID` when both are known.
    void dismissClosing(const std::shared_ptr<FolderPanelView>& panel,
                        std::optional<base::Rect> plate, std::optional<base::Uuid> folderID);
    std::optional<ui::Transform3D> zoomFor(const FolderPanelView& panel,
                                           std::optional<base::Rect> plate,
                                           const std::optional<base::Uuid>& folderID) const;
    bool animates() const { return mayAnimate && mayAnimate(); }

    ui::View& root_;                                   // not owned: the grid view
    ui::View& pageStrip_;                              // not owned
    const GridLayoutEngine& layoutEngine_;             // not owned
    const VisualProfile& profile_;                     // not owned
    std::shared_ptr<FolderPanelView> panel_ = nullptr; // owned with the tree while shown
    std::optional<base::Uuid> panelFolderID_ = std::nullopt;
    std::optional<GridLayoutEngine::FolderGeometry> geometry_ = std::nullopt;
    ItemViewRegistry views_;
    std::vector<HitCell> cells_ = {};
    // The dots' clicks reach this weakly: the panel may outlive it in the view tree.
    base::WeakPtrFactory<FolderPresenter> weakFactory_{this};
};

} // namespace velmora::presentation
