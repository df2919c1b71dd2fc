#pragma once

#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/WeakPtr.h"
#include "core/model/AppDates.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LauncherError.h"
#include "presentation/display/DismissReason.h"
#include "presentation/launcher/DisplayOptions.h"
#include "presentation/launcher/Drag.h"
#include "presentation/launcher/EditSessionController.h"
#include "presentation/launcher/EditSessionHost.h"
#include "presentation/launcher/FolderPresenter.h"
#include "presentation/launcher/FrameSampler.h"
#include "presentation/launcher/HitCell.h"
#include "presentation/launcher/InputController.h"
#include "presentation/launcher/InputHost.h"
#include "presentation/launcher/ItemMotion.h"
#include "presentation/launcher/ItemPresenter.h"
#include "presentation/launcher/ItemViewRegistry.h"
#include "presentation/launcher/LauncherContent.h"
#include "presentation/launcher/MainPagePresenter.h"
#include "presentation/launcher/MainSurface.h"
#include "presentation/launcher/PageSlideController.h"
#include "presentation/launcher/PointerEvidence.h"
#include "presentation/launcher/SlideHost.h"
#include "presentation/launcher/TextFieldController.h"
#include "presentation/launcher/TextFieldHost.h"
#include "presentation/launcher/TrackingEvidenceLog.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/LauncherSceneReducer.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/SceneRasterCache.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::launching {
class ApplicationLauncher;
}

namespace velmora::ui {
class Image;
class Menu;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class DisplayCoordinator;
class IconCache;

// The controller behind the launcher's full-screen grid. It keeps the scene's navigation state,
// the catalog and the display options, draws the pages of icons with their dots, the search
// field, the status line and the empty state, and turns keys, scrolls, clicks and Option into
// page turns, openings, dismissals and edit sessions. Every visible change goes through
// render(). A façade: the work is its helpers', each the only writer of its own state. Main
// thread; everything it starts that outlives a call holds it weakly.
class LauncherViewController final : private InputHost,
                                     private EditSessionHost,
                                     private TextFieldHost,
                                     private SlideHost {
public:
    // The status text shown while there is no error message, if any.
    using StatusProvider = std::function<std::optional<std::string>()>;
    using Effect = LauncherSceneReducer::Effect;

    // What the controller runs on; each outlives it.
    struct Services {
        const ui::WindowServer& windowServer;
        base::Executor& mainExecutor;
        base::Scheduler& mainScheduler;
    };

    // A controller over `coordinator`'s layout, asking `display` to hide the launcher, drawing
    // icons from `iconCache` and its scene from `profile`. It builds its view tree at once and
    // takes over the coordinator's persistence-failure callback. The references outlive it.
    LauncherViewController(coordinator::LayoutCoordinator& coordinator, DisplayCoordinator& display,
                           IconCache& iconCache, VisualProfile profile,
                           StatusProvider statusProvider, Services services);
    ~LauncherViewController() override;

    LauncherViewController(const LauncherViewController&) = delete;
    LauncherViewController& operator=(const LauncherViewController&) = delete;

    // The root view, for the window's content; and the layer of the desktop backdrop.
    const std::shared_ptr<LauncherGridView>& view() const { return surface_.gridView(); }
    ui::Layer& backgroundLayer() const { return surface_.backgroundLayer(); }

    // Set by the runtime after construction.
    launching::ApplicationLauncher* launcher = nullptr;  // opens applications; not owned
    const input::TouchActivity* touchActivity = nullptr; // the trackpad's fingers; not owned
    std::function<void(const std::string& line)> onDiagnostic = nullptr;
    std::function<void()> onRequestCustomOrder = nullptr; // the sort notice's button
    std::function<void()> onRecycleSuccess = nullptr;     // an application went to the Trash
    // Set by the product shell: the context menu of the empty background.
    std::function<std::shared_ptr<const ui::Menu>()> backgroundMenuProvider = nullptr;
    // Set by the runtime while tracking evidence is on: pointer decisions and frame rates are
    // written to `log` (none turns them off).
    void setPointerEvidence(std::shared_ptr<TrackingEvidenceLog> log);

    // Shows `error` in the status line and logs it.
    void noteFailure(const core::LauncherError& error) override;
    // Takes a catalog snapshot; unless `immediately`, one arriving while the user edits or
    // drags waits for the next render after that. An older generation than one already seen is
    // ignored.
    void updateCatalog(core::CatalogSnapshot snapshot, bool immediately);
    // Applies the grid size, the order and the hidden names; nothing when unchanged.
    void applyDisplayOptions(DisplayOptions options);
    // Takes the dates of the date orders; renders when one of them is shown.
    void updateAppDates(core::AppDatesByID dates);
    // Whether the user is in the middle of something: a drag, a press, a band, edit mode.
    bool hasInteractionInProgress() const;
    // Ends a drag in flight for `reason` (nothing without one).
    void cancelInFlightDrag(std::string_view reason) override;
    // Empties the selection, refreshing the highlights when asked.
    void clearSelection(bool render) override;
    // Ends the edit session saving its draft, then hides the launcher when a reason is given.
    // The caller has left edit mode.
    void commitEditSession(std::optional<DismissReason> dismissAfter, bool animatedReflow);
    // Shows `image` behind the grid; none shows the plain fallback colour.
    void setBackgroundImage(std::shared_ptr<const ui::Image> image);
    // Brings every view up to date with the state; `animatedReflow` glides moved items.
    void render(bool animatedReflow) override;
    // Tells the user that icons cannot be dragged in the current order.
    void showSortNotice() override;
    // Starts a frame-rate sample labelled `label` for the tracking evidence.
    void sampleFrames(const std::string& label);
    // Shows the error message, else the status text, in the status line.
    void rebuildStatusLine();
    // Carries out a scene effect: open, dismiss, commit, render or cancel.
    void perform(const Effect& effect) override;
    // Completes a running page slide at once.
    void finishSlideNow();
    // Slides the main pages by `delta` from the strip's offset `fromOffset`.
    void slidePage(std::int64_t delta, double fromOffset);
    // The Command-arrow page turn.
    void turnPageFromKeyboard(std::int64_t delta);
    // Stops a folder swipe or slide without turning.
    void abandonFolderSwipe();
    // Flies dropped icons from where they are shown to where they land, scaled from
    // `iconSide`; once they have landed the landing items show again in their own views.
    void fly(std::vector<ItemMotion::Flight> flights, double iconSide);
    // The root view changed size: the backdrop follows and, outside a render, the grid.
    void viewDidLayout();
    // The navigation state.
    const LauncherSceneReducer& scene() const override { return scene_; }
    // Leaves edit mode in the scene without ending the session (the caller commits or cancels).
    void leaveEditMode() { scene_.isEditing = false; }
    // The drag in flight.
    const std::optional<Drag>& drag() const { return drag_; }

    // Test seams.
    const LauncherContent& contentForTesting() const { return content_; }
    const MainSurface& surfaceForTesting() const { return surface_; }
    const FolderPresenter& folderPresenterForTesting() const { return folders_; }
    const ItemViewRegistry& mainViewsForTesting() const { return mainPage_.views(); }
    const std::vector<HitCell>& mainCellsForTesting() const { return mainPage_.cells(); }
    const std::optional<GridLayoutEngine::Layout>& mainLayoutForTesting() const {
        return mainLayout_;
    }
    const std::optional<std::string>& errorMessageForTesting() const { return errorMessage_; }
    const EditSessionController& editSessionForTesting() const { return editSession_; }
    const InputController& inputForTesting() const { return input_; }
    const SlideState& slideStateForTesting() const { return slides_.state(); }
    const FrameSampler& frameSamplerForTesting() const { return frameSampler_; }
    // Marks `items` as landing (their views stay hidden until their flights land).
    void setLandingItemsForTesting(std::unordered_set<core::LayoutItem> items) {
        landingItems_ = std::move(items);
    }
    // How many renders ran to the end.
    int renderCountForTesting() const { return renderCount_; }

private:
    // The render's steps.
    void rebuildContent();
    void layoutMainSurface(const std::vector<LauncherContent::Page>& pages,
                           const GridLayoutEngine::Layout& layout, bool animated);
    void rebuildDots(const GridLayoutEngine::Layout& layout, std::int64_t pageCount);
    void updateFolderPanel(bool animated);
    void updateEmptyState(const std::vector<LauncherContent::Page>& pages);
    // Makes a held-back catalog current once nobody edits or drags; true when it rendered.
    bool applyDeferredCatalog();
    void takeCatalog(core::CatalogSnapshot snapshot);
    ui::ColorSpace colorSpace() const;
    // Whether views may animate now: the window is visible and motion is not reduced.
    bool mayAnimate() const;
    ItemPresenter::State itemState();
    ItemHandlers itemHandlers(const ItemPresenter::State& state, ui::ColorSpace space);
    // Re-applies the selection to every item view.
    void refreshSelectionHighlights();
    void installInputClosures();

    // InputHost, EditSessionHost, TextFieldHost, SlideHost.
    void setScene(LauncherSceneReducer scene) override { scene_ = std::move(scene); }
    const LauncherSceneReducer::Content& content() const override { return content_.content(); }
    const DisplayOptions& displayOptions() const override { return content_.displayOptions(); }
    bool isLayoutReadOnly() const override;
    const input::TouchActivity* trackpadTouches() const override { return touchActivity; }
    base::Point gridPoint(const ui::MouseEvent& event) const override;
    std::int64_t surfacePageCount() const override;
    double surfaceWidth() const override;
    std::int64_t openFolderPageCount() const override;
    double folderPageWidth() const override { return folders_.pageWidth(); }
    const std::vector<HitCell>& mainCells() const override { return mainPage_.cells(); }
    const std::vector<HitCell>& folderCells() const override { return folders_.cells(); }
    std::optional<base::Rect> folderPlate() const override;
    void moveFocus(FocusDirection direction) override;
    void focusSearchField() override;
    void typeIntoSearch(const ui::KeyEvent& event, const std::string& text) override;
    void beginOptionDrivenEdit() override { editSession_.beginOptionDriven(); }
    bool isOptionDrivenEdit() const override { return editSession_.isOptionDriven(); }
    void endOptionDrivenEdit() override { editSession_.endOptionDriven(); }
    std::shared_ptr<const ui::Menu> backgroundMenu() override;
    bool hasDrag() const override { return drag_.has_value(); }
    void beginDrag(const DragCandidate& candidate, base::Point point) override;
    void updateDragHover(base::Point point) override;
    void finishDrag(base::Point point) override;
    base::TimerHandle startLongPress(const DragCandidate& candidate) override;
    bool hasSelection() const override { return !selection_.empty(); }
    bool selectionAllowed() const override;
    void handleCommandPress(base::Point point) override;
    void toggleSelection(const std::string& appID) override;
    bool hasSelectionBand() const override { return false; }
    void updateSelectionBand(base::Point point) override;
    void endSelectionBand() override;
    void requestDeletion(const std::string& appID) override;
    void setEditing(bool editing) override { scene_.isEditing = editing; }
    void dismiss(DismissReason reason) override;
    void requestEligibilityForVisibleApps() override;
    void clearEligibility() override;
    void leaveEditModeCommitting() override;
    void focusGrid() override;
    std::optional<base::Uuid> panelFolderID() const override;
    void goToPage(std::int64_t page) override;
    void turnPage(std::int64_t delta) override;
    void resetFolderSwipe() override { input_.resetFolderSwipe(); }
    bool isWindowVisible() const override;
    bool isIdleForWarmup() const override;
    base::Task<void> prewarmIcons() override;

    // Collaborators; each outlives the controller.
    coordinator::LayoutCoordinator& coordinator_;
    DisplayCoordinator& display_;
    IconCache& iconCache_;
    const ui::WindowServer& windowServer_;
    const VisualProfile profile_;
    const StatusProvider statusProvider_;
    const GridLayoutEngine layoutEngine_{profile_};
    SceneRasterCache rasterCache_;

    // State.
    LauncherContent content_ = {};
    LauncherSceneReducer scene_ = {};
    std::optional<std::string> errorMessage_ = std::nullopt;
    std::optional<GridLayoutEngine::Layout> mainLayout_ = std::nullopt;
    // Drag, landing and selection, kept for the drag and the selection to fill.
    std::optional<Drag> drag_ = std::nullopt;
    std::unordered_set<core::LayoutItem> landingItems_ = {};
    std::unordered_set<std::string> selection_ = {};
    std::optional<base::Uuid> selectionFolderID_ = std::nullopt;
    bool isRendering_ = false;
    bool renderAgain_ = false; // a render was asked for during one
    bool renderAgainAnimated_ = false;
    int renderCount_ = 0;

    // Views, then the helpers that work on them.
    MainSurface surface_;
    MainPagePresenter mainPage_;
    FolderPresenter folders_;
    ItemPresenter itemPresenter_{iconCache_, rasterCache_, profile_};
    std::shared_ptr<TrackingEvidenceLog> pointerEvidence_ = nullptr; // shared with the runtime
    PointerEvidence evidence_ = {};
    FrameSampler frameSampler_ = {};
    PageSlideController slides_;
    EditSessionController editSession_;
    TextFieldController textFields_;
    InputController input_{*this, slides_, evidence_};
    base::WeakPtrFactory<LauncherViewController> weakFactory_{this};
};

} // namespace velmora::presentation
