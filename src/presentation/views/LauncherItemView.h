#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"
#include "platform/ui/ColorSpace.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velmora::ui {
class Image;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class DeleteBadgeElement;
class SceneRasterCache;

// One tile of the launcher grid, an application or a folder: its icon, its name over a baked
// soft shadow, the selection and drop-target highlights, the edit-mode wiggle and the round
// delete badge. It draws only: it never takes a click itself (the launcher hit-tests the
// rectangles it publishes) and the launcher sets its state flags. One view exists per visible
// layout item and shows that item for its whole life. Flipped; main thread.
class LauncherItemView final : public ui::View {
public:
    // A tile for `item`, all layers styled, not yet laid out; `windowServer` measures its name
    // and bakes shadows when no raster cache is given.
    LauncherItemView(core::LayoutItem item, const ui::WindowServer& windowServer);
    ~LauncherItemView() override;

    // The application or folder the tile shows.
    const core::LayoutItem& item() const { return item_; }

    // Lays the tile out for a cell of `layout`: `name` below `icon` (none leaves the icon empty),
    // the name's shadow from `rasterCache` (a throw-away cache when none) in `colorSpace` (device
    // RGB when none). With the same inputs as the last call, only asks the cache for the name's
    // shadow again, so that the cache keeps it for this pass.
    void configure(std::string name, std::shared_ptr<const ui::Image> icon,
                   const GridLayoutEngine::Layout& layout, SceneRasterCache* rasterCache,
                   std::optional<ui::ColorSpace> colorSpace);

    // Whether the name is shown; hiding it shrinks the hit rectangle to the icon.
    bool showsName() const { return showsName_; }
    void setShowsName(bool shows);
    // Keyboard focus is on the tile: shows the highlight.
    bool isFocusedItem() const { return focusedItem_; }
    void setFocusedItem(bool focused);
    // The tile is in the multiple selection: shows the highlight and says so to accessibility.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The tile is being carried or is landing: its content is hidden.
    bool isDragSource() const { return dragSource_; }
    void setDragSource(bool source);
    // The tile lies on a page other than the shown one: it leaves accessibility.
    bool isOffPage() const { return offPage_; }
    void setOffPage(bool offPage);
    // The delete badge is shown.
    bool showsDeleteBadge() const { return showsDeleteBadge_; }
    void setShowsDeleteBadge(bool shows);
    // The edit-mode wiggle runs (never while reduced motion is asked for).
    bool isJiggling() const { return jiggling_; }
    void setJiggling(bool jiggling);
    // A dragged item hovers over the tile: shows the drop highlight; a folder also grows.
    bool isDropTarget() const { return dropTarget_; }
    void setDropTarget(bool target);
    // Run when the badge is pressed through accessibility.
    std::function<void()> onDelete = nullptr;

    // Geometry in the view's own coordinates, for the launcher's hit testing and animations.
    // The area that counts as a hit on the tile: the icon, and the name's text while shown.
    base::Rect hitRect() const { return hitRect_; }
    // The delete badge's square (meaningful while the badge is shown).
    base::Rect badgeRect() const { return badgeRect_; }
    // The icon's square, at the top centre of the cell.
    base::Rect iconRect() const { return iconRect_; }
    // The width the name's text covers, within the name line.
    base::Rect nameTextRect() const { return nameTextRect_; }
    // The scale a folder tile grows to while it is a drop target.
    double folderHoverScale() const { return folderHoverScale_; }

    // The layers, for the launcher's animations and drag images.
    ui::Layer& contentLayer() const { return *contentLayer_; }
    ui::Layer& highlightLayer() const { return *highlightLayer_; }
    ui::Layer& dropHighlight() const { return *dropHighlight_; }
    ui::Layer& iconLayer() const { return *iconLayer_; }
    ui::TextLayer& nameLayer() const { return *nameLayer_; }
    ui::Layer& nameShadowLayer() const { return *nameShadowLayer_; }
    ui::ShapeLayer& badgeLayer() const { return *badgeLayer_; }
    ui::ShapeLayer& badgeMark() const { return *badgeMark_; }

    // The badge's accessibility element while the badge is shown on the current page, else none.
    std::vector<ui::AccessibilityElement*> accessibilityChildren() const override;

    // Test seam: how many times configure laid the tile out in full.
    int layoutCountForTesting() const { return layoutCount_; }

private:
    // The inputs of a full layout; icons compare by identity.
    struct Configuration {
        std::string name;
        std::shared_ptr<const ui::Image> icon;
        base::Size cellSize;
        double iconSize = 0;
        double nameFontSize = 0;
        double nameGap = 0;

        friend bool operator==(const Configuration&, const Configuration&) = default;
    };

    // Never a hit: clicks go to the grid behind the tile.
    ui::View* hitTest(base::Point point) override;

    void layOut(const Configuration& configuration, const GridLayoutEngine::Layout& layout,
                SceneRasterCache& rasterCache, ui::ColorSpace colorSpace);
    void updateHighlight();
    void updateHitRect();
    void startJiggle();

    core::LayoutItem item_;
    const ui::WindowServer& windowServer_; // not owned; outlives every view
    // Owned; contentLayer_ is the one sublayer of the view's layer and holds the others.
    std::shared_ptr<ui::Layer> contentLayer_ = ui::Layer::make();
    std::shared_ptr<ui::Layer> highlightLayer_ = ui::Layer::make();
    std::shared_ptr<ui::Layer> dropHighlight_ = ui::Layer::make();
    std::shared_ptr<ui::Layer> iconLayer_ = ui::Layer::make();
    std::shared_ptr<ui::TextLayer> nameLayer_ = ui::TextLayer::make();
    std::shared_ptr<ui::Layer> nameShadowLayer_ = ui::Layer::make();
    std::shared_ptr<ui::ShapeLayer> badgeLayer_ = ui::ShapeLayer::make();
    std::shared_ptr<ui::ShapeLayer> badgeMark_ = ui::ShapeLayer::make(); // inside badgeLayer_
    mutable std::unique_ptr<DeleteBadgeElement> badgeElement_{};         // owned; made on first use
    base::Rect hitRect_ = {};
    base::Rect badgeRect_ = {};
    base::Rect iconRect_ = {};
    base::Rect nameTextRect_ = {};
    bool showsName_ = true;
    std::optional<Configuration> configuration_ = std::nullopt;
    bool focusedItem_ = false;
    bool selected_ = false;
    double folderHoverScale_ = 1;
    bool dropTarget_ = false;
    bool dragSource_ = false;
    bool offPage_ = false;
    bool showsDeleteBadge_ = false;
    bool jiggling_ = false;
    std::minstd_rand random_{std::random_device{}()}; // each tile wiggles at its own pace
    int layoutCount_ = 0;
};

} // namespace velmora::presentation
