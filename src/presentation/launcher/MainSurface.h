#pragma once

#include "base/Geometry.h"
#include "base/Scheduler.h"
#include "platform/ui/Layer.h"
#include "presentation/launcher/LauncherSearchField.h"
#include "presentation/launcher/StatusLine.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/LauncherGridView.h"
#include "presentation/views/PassThroughView.h"
#include "presentation/views/SearchFieldChromeView.h"
#include "presentation/views/SortNoticeView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::ui {
class Image;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class EmptyStateView;
class PageDotView;

// The launcher's view tree apart from the item views and the folder panel: the root grid view
// with the desktop backdrop, the page strip that holds the pages side by side, the search
// capsule with its field, the status line, the page dots, the sort notice and the empty state.
// It places and shows what it is told; the decisions are the controller's. Main thread.
class MainSurface {
public:
    // Builds the tree from `profile`; `windowServer` measures and draws, `scheduler` (the main
    // thread's) times the sort notice. Both outlive the surface.
    MainSurface(const VisualProfile& profile, const ui::WindowServer& windowServer,
                base::Scheduler& scheduler);
    ~MainSurface();

    MainSurface(const MainSurface&) = delete;
    MainSurface& operator=(const MainSurface&) = delete;

    // Places the search capsule and its field, the status line and the page strip for
    // `layout`; the strip keeps its offset only while `keepStripOffset` (a swipe or a slide
    // moves it), else it returns to rest.
    void layOutChrome(const GridLayoutEngine::Layout& layout, bool keepStripOffset);
    // Fits the backdrop to the root view.
    void layOutBackground();
    // Shows `image` behind the grid, filling it; without one, the plain fallback colour.
    void setBackgroundImage(std::shared_ptr<const ui::Image> image);
    // Puts the page strip at horizontal offset `x`, without animation.
    void setStripOffset(double x);

    // Shows one dot per page of `layout` (none for fewer than two pages, or when the count and
    // the layout disagree), page `current` bright; a click on dot i calls `onActivate(i)`.
    // Dots are reused, so a dot may rebuild them from its own click.
    void rebuildDots(const GridLayoutEngine::Layout& layout, std::int64_t pageCount,
                     std::int64_t current, std::function<void(std::int64_t)> onActivate);
    // Brightens the dot of page `page` and dims the others.
    void highlightDots(std::int64_t page);
    // Fades the page strip, the search capsule and the dots out (or back in) while a folder is
    // open, over 0.2 s when `animated`, else at once; nothing when unchanged. The views keep
    // their place and state.
    void setChromeHidden(bool hidden, bool animated);
    bool isChromeHidden() const { return chromeHidden_; }

    // Shows `text` in place of the grid, below the glass when `glyphVisible`.
    void showEmptyState(const std::string& text, bool glyphVisible);
    // Hides the empty state, if any.
    void hideEmptyState();

    // The views.
    const std::shared_ptr<LauncherGridView>& gridView() const { return gridView_; }
    ui::Layer& backgroundLayer() const { return *backgroundLayer_; }
    PassThroughView& pageStrip() const { return *pageStrip_; }
    SearchFieldChromeView& searchContainer() const { return *searchContainer_; }
    LauncherSearchField& searchField() const { return *searchField_; }
    StatusLine& statusLine() { return statusLine_; }
    const StatusLine& statusLine() const { return statusLine_; }
    SortNoticeView& sortNotice() const { return *sortNotice_; }
    const std::vector<std::shared_ptr<PageDotView>>& dotViews() const { return dotViews_; }
    // The empty state once made, else null.
    EmptyStateView* emptyState() const { return emptyState_.get(); }

private:
    const VisualProfile& profile_;         // not owned; the controller's
    const ui::WindowServer& windowServer_; // not owned
    // Owned through the tree; the root holds every view below it.
    std::shared_ptr<LauncherGridView> gridView_ = std::make_shared<LauncherGridView>();
    std::shared_ptr<ui::Layer> backgroundLayer_ = ui::Layer::make();
    std::shared_ptr<PassThroughView> pageStrip_ = std::make_shared<PassThroughView>();
    std::shared_ptr<SearchFieldChromeView> searchContainer_;
    std::shared_ptr<LauncherSearchField> searchField_;
    StatusLine statusLine_;
    std::shared_ptr<SortNoticeView> sortNotice_;
    std::vector<std::shared_ptr<PageDotView>> dotViews_ = {};
    std::shared_ptr<EmptyStateView> emptyState_ = nullptr; // made on first need
    bool chromeHidden_ = false;
};

} // namespace velmora::presentation
