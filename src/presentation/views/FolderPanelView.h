#pragma once

#include "base/Geometry.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/PassThroughView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::presentation {

class PageDotView;

// An open folder over the launcher: a darkened rounded plate with a light rim, the folder's
// editable name above it, a clipped area in which the folder's item views sit and slide from
// page to page, and the folder's page dots under the plate. It draws and lays out; the view
// controller decides what it shows. It covers the whole launcher surface and stays transparent
// outside the plate. Only the name field and the dots take clicks; everything else falls
// through to the grid view behind. An accessibility group, "palisor.folderPanel". Flipped;
// main thread.
class FolderPanelView final : public ui::View {
public:
    // An empty panel covering `frame`; the plate is empty until the first apply.
    explicit FolderPanelView(base::Rect frame = {});
    ~FolderPanelView() override;

    // Lays the panel out for `geometry` with the colours of `profile`, without animating.
    void apply(const GridLayoutEngine::FolderGeometry& geometry, const VisualProfile& profile);
    // Shows `pageCount` dots of side `diameter`, `gap` apart, with their top at `y`, centred
    // under the plate, page `current` bright; a click on dot i calls `onActivate(i)`. A folder of
    // one page shows none. Dot views are reused, so a dot may call this from its own click.
    void rebuildDots(std::int64_t pageCount, std::int64_t current, double diameter, double gap,
                     double y, std::function<void(std::int64_t)> onActivate);

    // The folder's name, edited in place.
    ui::TextField& nameField() const { return *nameField_; }
    // Holds the folder's item views; moved sideways while folder pages slide.
    PassThroughView& gridHost() const { return *gridHost_; }
    // The full-size container of the grid host, clipped to the plate.
    PassThroughView& gridViewport() const { return *gridViewport_; }
    // The page dots, left to right.
    const std::vector<std::shared_ptr<PageDotView>>& dotViews() const { return dotViews_; }
    // The plate in the panel's coordinates; zero until the first apply.
    base::Rect plateFrame() const { return plateFrame_; }
    // The layers the panel draws its plate with.
    ui::Layer& plateLayer() const { return *plateLayer_; }
    ui::GradientLayer& rimGradient() const { return *rimGradient_; }
    ui::ShapeLayer& rimMask() const { return *rimMask_; }
    ui::ShapeLayer& gridMask() const { return *gridMask_; }

    // The plate and the name on screen; the standard frame outside a window.
    base::Rect accessibilityFrame() const override;

private:
    // Passes clicks on the panel, its grid containers and item views through; the name field
    // and the dots take theirs.
    ui::View* hitTest(base::Point point) override;

    // Owned, as subviews (the grid host inside the viewport).
    std::shared_ptr<ui::TextField> nameField_ = std::make_shared<ui::TextField>();
    std::shared_ptr<PassThroughView> gridHost_ = std::make_shared<PassThroughView>();
    std::shared_ptr<PassThroughView> gridViewport_ = std::make_shared<PassThroughView>();
    std::vector<std::shared_ptr<PageDotView>> dotViews_ = {};
    // Owned: the plate and the rim are sublayers of the panel's layer; each mask belongs to the
    // layer it masks.
    std::shared_ptr<ui::ShapeLayer> gridMask_ = ui::ShapeLayer::make();
    std::shared_ptr<ui::Layer> plateLayer_ = ui::Layer::make();
    std::shared_ptr<ui::GradientLayer> rimGradient_ = ui::GradientLayer::make();
    std::shared_ptr<ui::ShapeLayer> rimMask_ = ui::ShapeLayer::make();
    base::Rect plateFrame_ = {};
};

} // namespace velmora::presentation
