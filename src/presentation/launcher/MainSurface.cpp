/*
 * Builds the launcher's fixed view tree and changes its geometry, backdrop, dots and visibility on
 * request. The constructor sets the stacking once; later calls move or restyle those views, and
 * only the dots and the empty state are added afterwards. Geometry changes run in a transaction
 * with actions disabled, so they land at once, while the chrome fade can animate. The
 * chrome-hidden flag is shared: the fade sets it, and a dot rebuild reads it so that new dots
 * match the rest.
 */
#include "presentation/launcher/MainSurface.h"

#include "base/Localized.h"
#include "platform/ui/Image.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/WindowServer.h"
#include "presentation/views/EmptyStateView.h"
#include "presentation/views/PageDotView.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kStatusGap = 4;
constexpr double kStatusHeight = 16;
constexpr double kChromeFadeDuration = 0.2;

} // namespace

MainSurface::MainSurface(const VisualProfile& profile, const ui::WindowServer& windowServer,
                         base::Scheduler& scheduler)
    : profile_(profile), windowServer_(windowServer),
      searchContainer_(std::make_shared<SearchFieldChromeView>(profile)),
      searchField_(std::make_shared<LauncherSearchField>(profile, windowServer)),
      sortNotice_(std::make_shared<SortNoticeView>(windowServer.textMeasurer(), scheduler)) {
    // Index 0 puts the backdrop beneath the grid view's other sublayers.
    gridView_->layer().insertSublayer(backgroundLayer_, 0);
    // Starts on the plain colour, so there is a backdrop before any image is supplied.
    setBackgroundImage(nullptr);
    // The strip goes in first so that the search capsule, status line and sort notice, added
    // later, stack above the items.
    gridView_->addSubview(pageStrip_);
    searchContainer_->addSubview(searchField_);
    gridView_->addSubview(searchContainer_);
    gridView_->addSubview(statusLine_.label());
    gridView_->addSubview(sortNotice_);
}

MainSurface::~MainSurface() = default;

void MainSurface::layOutChrome(const GridLayoutEngine::Layout& layout, bool keepStripOffset) {
    ui::Transaction still;
    still.setDisableActions(true);
    const base::Rect root = gridView_->bounds();
    searchContainer_->setFrame(layout.searchFieldFrame);
    const base::Rect capsule = searchContainer_->bounds();
    // The field is at most as tall as the capsule and centred in it: a 36-high capsule with
    // 22-high content puts the field at y = 7. The frame is relative to the capsule, its
    // superview.
    const double h = std::min(capsule.height(), profile_.searchContentHeight);
    const double inset = profile_.searchHorizontalInset;
    // A capsule narrower than both insets gives a zero width instead of a negative one.
    searchField_->setFrame(base::Rect::make(inset, (capsule.height() - h) / 2,
                                            std::max(0.0, capsule.width() - 2 * inset), h));
    statusLine_.setFrame(base::Rect::make(0, layout.searchFieldFrame.maxY() + kStatusGap,
                                          root.width(), kStatusHeight));
    // Only the origin is carried over; the size follows the root either way, so a resize during a
    // swipe still fits the strip.
    const base::Point origin = keepStripOffset ? pageStrip_->frame().origin : base::Point{};
    pageStrip_->setFrame(base::Rect{origin, root.size});
}

void MainSurface::layOutBackground() {
    ui::Transaction still;
    still.setDisableActions(true);
    const base::Rect root = gridView_->bounds();
    backgroundLayer_->setBounds(base::Rect{base::Point{}, root.size});
    backgroundLayer_->setPosition(base::Point{root.midX(), root.midY()});
}

void MainSurface::setBackgroundImage(std::shared_ptr<const ui::Image> image) {
    ui::Transaction still;
    still.setDisableActions(true);
    if (image) {
        backgroundLayer_->setContents(std::move(image));
        backgroundLayer_->setContentsGravity(ui::ContentsGravity::resizeAspectFill);
        // Drops the fallback colour so that it can't show through transparent parts of the image.
        backgroundLayer_->setBackgroundColor(std::nullopt);
    } else {
        backgroundLayer_->setContents(nullptr);
        backgroundLayer_->setBackgroundColor(
            ui::Color::white(profile_.backgroundFallbackWhite, profile_.backgroundFallbackAlpha));
    }
}

void MainSurface::setStripOffset(double x) {
    ui::Transaction still;
    still.setDisableActions(true);
    pageStrip_->setFrameOrigin(base::Point{x, 0});
}

void MainSurface::rebuildDots(const GridLayoutEngine::Layout& layout, std::int64_t pageCount,
                              std::int64_t current, std::function<void(std::int64_t)> onActivate) {
    ui::Transaction still;
    still.setDisableActions(true);
    // A count that differs from the layout's frames shows no dots, which also keeps the index into
    // pageDotFrames below in range.
    const bool shows =
        pageCount >= 2 && pageCount == static_cast<std::int64_t>(layout.pageDotFrames.size());
    const std::size_t count = shows ? static_cast<std::size_t>(pageCount) : 0;
    // Trims from the back, so the dot at position i keeps page index i: going from 5 pages to 3
    // removes dots 4 and 3. Each leaves the tree before its pointer is dropped, as the grid view
    // would otherwise go on showing it.
    while (dotViews_.size() > count) {
        dotViews_.back()->removeFromSuperview();
        dotViews_.pop_back();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int64_t>(i);
        if (i == dotViews_.size()) {
            dotViews_.push_back(std::make_shared<PageDotView>(index, layout.pageDotFrames[i]));
            gridView_->addSubview(dotViews_.back());
        }
        PageDotView& dot = *dotViews_[i];
        // Runs for reused dots as well, since their frames, the current page and the callback may
        // all have changed since the last rebuild.
        dot.setDotRect(layout.pageDotFrames[i]);
        dot.setCurrent(index == current);
        // A dot made while the chrome is hidden has to start transparent, because setChromeHidden
        // returns early when the flag is unchanged and would not correct it.
        dot.setAlphaValue(chromeHidden_ ? 0 : 1);
        // Each dot holds its own copy of the callback and its index by value, so neither refers
        // back to this call's locals.
        dot.onActivate = [onActivate, index] { onActivate(index); };
    }
}

void MainSurface::highlightDots(std::int64_t page) {
    // Leaves frames and callbacks alone, unlike rebuildDots; a page without a dot dims them all.
    for (const auto& dot : dotViews_) {
        dot->setCurrent(dot->pageIndex() == page);
    }
}

void MainSurface::setChromeHidden(bool hidden, bool animated) {
    if (hidden == chromeHidden_) {
        return;
    }
    // The flag takes the target state at once, before a fade has run its course, so a call the
    // other way in the middle of a fade is not ignored.
    chromeHidden_ = hidden;
    ui::Transaction fade;
    if (animated) {
        fade.setAnimatesViewChanges(true);
        fade.setAnimationDuration(kChromeFadeDuration);
    } else {
        fade.setDisableActions(true);
    }
    const double alpha = hidden ? 0 : 1;
    pageStrip_->setAlphaValue(alpha);
    searchContainer_->setAlphaValue(alpha);
    for (const auto& dot : dotViews_) {
        dot->setAlphaValue(alpha);
    }
}

void MainSurface::showEmptyState(const std::string& text, bool glyphVisible) {
    if (!emptyState_) {
        emptyState_ = std::make_shared<EmptyStateView>(profile_, windowServer_);
        // Placed directly above the strip, so it covers the items but stays below the search
        // capsule.
        gridView_->addSubview(emptyState_, ui::View::Order::above, pageStrip_.get());
    }
    // Sized from the root's bounds at this moment; layOutChrome does not touch it, so a new root
    // size reaches it through another call here.
    emptyState_->show(base::localized(text), glyphVisible, gridView_->bounds());
}

void MainSurface::hideEmptyState() {
    if (emptyState_) {
        emptyState_->setHidden(true);
    }
}

} // namespace velmora::presentation
