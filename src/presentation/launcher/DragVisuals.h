#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"
#include "platform/ui/ColorSpace.h"
#include "presentation/launcher/DropPlan.h"
#include "presentation/launcher/ItemMotion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::ui {
class Layer;
class View;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class FolderPresenter;
class IconCache;
class ItemViewRegistry;
class LauncherContent;
class SceneRasterCache;
struct VisualProfile;

// What a drag shows over the grid: the lifted proxy of the pressed icon with the stack's count
// badge, the icons of a selection gathering under it, and the flights that land the carried
// icons in their new places or in a folder's tile. It also keeps the items whose views stay
// hidden until their landing has finished. It decides nothing: the drag controller says what
// goes where. Main thread.
class DragVisuals {
public:
    // A layer flying to `target`, in the grid view's coordinates.
    using Flight = ItemMotion::Flight;
    // Where carried icons land in a folder's tile: the tile's icon rectangle and the position,
    // among the folder's applications, of the first carried one.
    struct FolderTarget {
        base::Rect iconFrame;
        std::int64_t firstSlot = 0;
    };
    // What the visuals are drawn with; each outlives them.
    struct Sources {
        ui::View& gridView; // the root the drag is drawn over
        const ItemViewRegistry& mainViews;
        const FolderPresenter& folders;
        IconCache& iconCache;
        SceneRasterCache& rasterCache;
        const LauncherContent& content;
        const VisualProfile& profile;
        const ui::WindowServer& windowServer;
    };

    explicit DragVisuals(Sources sources);
    ~DragVisuals();

    DragVisuals(const DragVisuals&) = delete;
    DragVisuals& operator=(const DragVisuals&) = delete;

    // The colour space of the grid view's window, else device RGB; and its backing scale, else
    // the main screen's, else 2.
    ui::ColorSpace colorSpace() const;
    double backingScale() const;

    // The proxy.
    // Lifts a proxy of `item` at `point`, its icon `iconSide` square; none when the item has no
    // icon or its raster cannot be baked.
    void installProxy(const core::LayoutItem& item, base::Point point, double iconSide);
    // Gathers the icons of `members` other than `primary` from their views (in the folder panel
    // when `onFolder`) under the proxy at `point`, and badges the proxy with the member count.
    void gatherStack(const std::vector<core::LayoutItem>& members, const core::LayoutItem& primary,
                     base::Point point, bool onFolder);
    // Moves the proxy to `point`: at once, or gliding there in 0.12 s when `snap`.
    void moveProxy(base::Point point, bool snap);
    // Keeps the proxy above every item view.
    void raiseProxy();
    // Hands the proxy over (it stays on screen); null without one.
    std::shared_ptr<ui::Layer> takeProxy();
    // Takes the proxy off the screen and forgets it.
    void removeProxy();
    bool hasProxy() const { return proxy_ != nullptr; }
    ui::Layer* proxy() const { return proxy_.get(); }
    // The frame of `appID`'s view on the main surface, if it has one.
    std::optional<base::Rect> mainViewFrame(const std::string& appID) const;
    // The profile the visuals are drawn from.
    const VisualProfile& sourceProfile() const { return sources_.profile; }
    // The icon side of every drag visual (set when a proxy is installed).
    double iconSide() const { return iconSide_; }
    // A free-standing icon layer of an application, `side` square; none for a folder or an
    // application without an icon.
    std::shared_ptr<ui::Layer> iconLayer(const core::LayoutItem& item, double side) const;

    // Landings.
    // Lands `proxy` in 0.2 s: moving to `point` when given, back to its own size, or shrinking
    // to 0.45 and fading when `shrinking`; then it goes and `done` runs. Without a proxy `done`
    // runs at once.
    void landProxy(std::shared_ptr<ui::Layer> proxy, std::optional<base::Point> point,
                   bool shrinking, std::function<void()> done);
    // Where `landing` lands the applications `carried`: the folder's tile on the main surface
    // and the first slot; none when the folder or its visible tile is missing. A folder made
    // around an application grows out of that application's old frame.
    std::optional<FolderTarget> folderTarget(const FolderLanding& landing,
                                             const std::vector<std::string>& carried);
    // The flights into a folder's tile: `proxy` (without its badge) for the primary, icon
    // layers for the others, from the proxy's place (else the tile's centre).
    std::vector<Flight> folderFlights(const std::vector<core::LayoutItem>& members,
                                      const core::LayoutItem& primary, const FolderTarget& target,
                                      std::shared_ptr<ui::Layer> proxy);
    // The flights from `from` to the members' views (in the folder panel when `panelShown`);
    // a proxy that does not fly is removed at once.
    std::vector<Flight> scatterFlights(const std::vector<core::LayoutItem>& members,
                                       const core::LayoutItem& primary, base::Point from,
                                       std::shared_ptr<ui::Layer> proxy, bool panelShown);
    // Flies `flights` from their places to their targets (scaled from the drag's icon side),
    // then removes their layers and runs `done`; with none, `done` runs at once.
    void fly(std::vector<Flight> flights, std::function<void()> done);

    // The items whose views stay hidden until their landing has finished.
    const std::unordered_set<core::LayoutItem>& landingItems() const { return landingItems_; }
    void holdLanding(const std::vector<core::LayoutItem>& members);
    void releaseLanding(const std::vector<core::LayoutItem>& members);
    void clearLandings() { landingItems_.clear(); }
    void setLandingItems(std::unordered_set<core::LayoutItem> items) {
        landingItems_ = std::move(items);
    }

private:
    // The view of `item` that is on its page and in the tree, on the main surface or in the
    // folder panel; null otherwise.
    ui::View* placedView(const core::LayoutItem& item, bool inPanel) const;
    // `view`'s icon rectangle in the grid view's coordinates.
    base::Rect iconRectInGrid(const ui::View& view) const;
    void addCountBadge(std::size_t count);
    ui::Layer& rootLayer() const;

    Sources sources_;
    std::shared_ptr<ui::Layer> proxy_ = nullptr; // in the grid view's layer while shown
    double iconSide_ = 0;
    std::unordered_set<core::LayoutItem> landingItems_ = {};
};

} // namespace velmora::presentation
