/*
 * Draws an open folder's plate, rim, name and page dots, and clips the folder's item views to the
 * plate. The constructor builds a fixed tree: plate and rim layers, the name field, and a viewport
 * holding the grid host. apply then places everything for one geometry and stores the plate frame,
 * which rebuildDots uses to centre the dots and accessibilityFrame to report the panel's extent.
 * apply therefore has to run before rebuildDots, and rebuildDots again whenever the plate moves.
 */
#include "presentation/views/FolderPanelView.h"
#include "core/model/AccessibilityIdentifier.h"

#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transaction.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/PageDotView.h"
#include "presentation/views/PassThroughView.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace velmora::presentation {

FolderPanelView::FolderPanelView(base::Rect frame) : View(frame, true) {
    setAccessibilityElement(true);
    setAccessibilityRole(ui::AccessibilityRole::group);
    setAccessibilityIdentifier(core::accessibilityIdentifier("folderPanel"));

    plateLayer_->setContinuousCorners(true);
    // Only the outline's coverage matters: it lets the rim gradient through.
    rimMask_->setFillColor(std::nullopt);
    rimMask_->setStrokeColor(ui::Color::white(0));
    rimGradient_->setMask(rimMask_);
    layer().addSublayer(plateLayer_);
    layer().addSublayer(rimGradient_);

    nameField_->setText({});
    nameField_->setBackgroundColor(std::nullopt);
    nameField_->setAlignment(ui::TextAlignment::center);
    nameField_->setTextColor(ui::Color::white(1, 0.88));
    nameField_->setTruncation(ui::TextTruncation::end);
    nameField_->setAccessibilityIdentifier(core::accessibilityIdentifier("folderNameField"));
    addSubview(nameField_);

    const unsigned fill = ui::View::widthSizable | ui::View::heightSizable;
    // Viewport and host both start at the panel's full size and resize with it, so while the host
    // is not shifted, positions inside it equal positions in the panel. The mask sits on the
    // viewport, not the host, so it stays put when the host slides.
    gridViewport_->setFrame(bounds());
    gridViewport_->setAutoresizingMask(fill);
    gridViewport_->layer().setMask(gridMask_);
    addSubview(gridViewport_);
    gridHost_->setFrame(gridViewport_->bounds());
    gridHost_->setAutoresizingMask(fill);
    gridViewport_->addSubview(gridHost_);
}

FolderPanelView::~FolderPanelView() = default;

void FolderPanelView::apply(const GridLayoutEngine::FolderGeometry& geometry,
                            const VisualProfile& profile) {
    ui::Transaction transaction;
    transaction.setDisableActions(true);
    plateFrame_ = geometry.plateFrame;

    // The neighbouring folder pages stand a plate's width to either side: only the plate shows.
    gridMask_->setFrame(bounds());
    gridMask_->setPath(ui::Path::rect(plateFrame_));

    plateLayer_->setFrame(plateFrame_);
    plateLayer_->setCornerRadius(geometry.cornerRadius);
    plateLayer_->setBackgroundColor(ui::Color::white(0, profile.folderPlateDarkAlpha));

    // Brightest along the top edge, faint down the sides, nearly as bright again at the bottom.
    const double rim = profile.folderRimAlpha;
    rimGradient_->setFrame(plateFrame_);
    // With a rim alpha of 0.5 the four stops have alpha 0.5, 0.06, 0.06 and 0.45.
    rimGradient_->setColors({ui::Color::white(1, rim), ui::Color::white(1, 0.12 * rim),
                             ui::Color::white(1, 0.12 * rim), ui::Color::white(1, 0.9 * rim)});
    rimGradient_->setLocations({0, 0.12, 0.88, 1});
    rimGradient_->setStartPoint(base::Point{0.5, 0});
    rimGradient_->setEndPoint(base::Point{0.5, 1});

    // A mask is placed in the coordinates of the layer it masks, so this box starts at 0, 0 and
    // not at the plate's origin. The inset of 0.5 below keeps the one-point stroke inside the
    // plate.
    const base::Rect rimBox = base::Rect::make(0, 0, plateFrame_.width(), plateFrame_.height());
    rimMask_->setFrame(rimBox);
    // A plate rounder than half a point has a square rim, never a negative radius.
    rimMask_->setPath(ui::Path::roundedRect(rimBox.insetBy(0.5, 0.5),
                                            std::max(0.0, geometry.cornerRadius - 0.5)));
    rimMask_->setLineWidth(1);

    nameField_->setFont(ui::Font::system(geometry.titleFontSize));
    nameField_->setFrame(geometry.titleFrame);
}

void FolderPanelView::rebuildDots(std::int64_t pageCount, std::int64_t current, double diameter,
                                  double gap, double y,
                                  std::function<void(std::int64_t)> onActivate) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(pageCount, 0));
    const std::size_t kept = pageCount > 1 ? wanted : 0;
    // Surplus dots leave; the rest are moved, so a dot never goes away under its own click.
    while (dotViews_.size() > kept) {
        // The local pointer keeps the dot alive after it leaves the vector, until it has been
        // taken out of the view tree.
        const auto dot = std::move(dotViews_.back());
        dotViews_.pop_back();
        dot->removeFromSuperview();
    }
    if (kept == 0) {
        return;
    }
    const double n = static_cast<double>(kept);
    // Three dots of diameter 8 with a gap of 10 take 2 * 10 + 3 * 8 = 44. Under a plate centred at
    // 400 they start at 378, 396 and 414, and the last one ends at 422.
    const double total = (n - 1) * gap + n * diameter;
    const double firstX = plateFrame_.midX() - total / 2;
    // The dots share one copy of the callback. Reused dots get it too, so none goes on calling the
    // function from an earlier rebuild; an empty function makes a click do nothing.
    auto shared = std::make_shared<const std::function<void(std::int64_t)>>(std::move(onActivate));
    for (std::size_t i = 0; i < kept; ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const base::Rect dotRect = base::Rect::make(
            firstX + static_cast<double>(i) * (diameter + gap), y, diameter, diameter);
        if (i < dotViews_.size()) {
            dotViews_[i]->setDotRect(dotRect);
        } else {
            auto dot = std::make_shared<PageDotView>(index, dotRect);
            addSubview(dot);
            dotViews_.push_back(std::move(dot));
        }
        PageDotView& dot = *dotViews_[i];
        dot.setCurrent(index == current);
        dot.onActivate = [shared, index] {
            if (*shared) {
                (*shared)(index);
            }
        };
    }
}

ui::View* FolderPanelView::hitTest(base::Point point) {
    // The base class finds the view first, and the result is then filtered. Returning null for the
    // containers and the item views lets the search go on to the views behind the panel.
    ui::View* hit = View::hitTest(point);
    if (hit == this || hit == gridHost_.get() || hit == gridViewport_.get() ||
        dynamic_cast<LauncherItemView*>(hit) != nullptr) {
        return nullptr;
    }
    return hit;
}

base::Rect FolderPanelView::accessibilityFrame() const {
    if (window() == nullptr) {
        return View::accessibilityFrame();
    }
    // The panel itself covers the whole launcher surface, so its own frame would say nothing about
    // where the folder is. Both rectangles are in panel coordinates, the name field being a direct
    // subview, and can be united before the conversion.
    return convertRectToScreen(plateFrame_.united(nameField_->frame()));
}

} // namespace velmora::presentation
