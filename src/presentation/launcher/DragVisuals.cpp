/*
 * Builds, moves and retires the layers that stand in for dragged launcher items: one proxy under
 * the pointer, short-lived icons that slide into it when a stack is picked up, and flights to the
 * drop's targets. installProxy comes first, because it records the icon side that the gather, the
 * badge and the flights use. During the drag the class shares the proxy with the grid view's layer
 * tree; at the drop takeProxy gives up its hold, and the caller passes the layer to landProxy,
 * folderFlights or scatterFlights. Model values change with implicit animations off, and explicit
 * animations then run from the earlier value. When an icon or a placed view is missing, that
 * visual is skipped.
 */
#include "presentation/launcher/DragVisuals.h"

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MotionSettings.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"
#include "presentation/launcher/FolderPresenter.h"
#include "presentation/launcher/ItemMotion.h"
#include "presentation/launcher/ItemViewRegistry.h"
#include "presentation/launcher/LauncherContent.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/views/IconCache.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/SceneRasterCache.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kPickUpScale = 1.1;
constexpr double kPickUpDuration = 0.12;
constexpr double kSnapDuration = 0.12;
constexpr double kGatherDuration = 0.22;
constexpr double kGatherOpacity = 0.2;
constexpr double kLandDuration = 0.2;
constexpr double kShrunkScale = 0.45;
constexpr double kReducedDuration = 0.01;
// Side of the square, as a part of the folder icon's width, to which an icon shrinks when its slot
// lies beyond the folder's thumbnails. An icon 100 wide gives a square of 20.
constexpr double kSwallowedFraction = 0.2;
// One above kIconLayerZ, so the proxy stays over the icons that gather into it whatever order they
// were added in.
constexpr double kProxyZ = 1000;
constexpr double kIconLayerZ = 999;
// The platform's system red, behind the stack's count.
constexpr ui::Color kBadgeRed = ui::Color::rgb(1.0, 59.0 / 255, 48.0 / 255);

base::Point centre(base::Rect rect) {
    return {rect.midX(), rect.midY()};
}

// Reduced motion shortens the animation to a hundredth of a second instead of skipping it, so
// callers keep a single path through their transaction and completion.
double animationDuration(double normal) {
    return ui::MotionSettings::reduceMotion() ? kReducedDuration : normal;
}

// Moves `layer`'s model to `to` and animates `keyPath` there from what is shown, under the
// current transaction (so that its completion waits for it).
void animateTo(ui::Layer& layer, const std::string& keyPath, ui::AnimationValue from,
               ui::AnimationValue to, double duration, ui::TimingFunction timing) {
    // This only adds the animation. The callers set the model value themselves, through setStill
    // and before this call; without that the layer would jump back to its old value when the
    // animation ends. The key path doubles as the animation's key, so a second call for the same
    // property replaces the first, and moveProxy can remove a glide by the name "position".
    ui::BasicAnimation animation(keyPath);
    animation.setFromValue(std::move(from));
    animation.setToValue(std::move(to));
    animation.setDuration(duration);
    animation.setTimingFunction(timing);
    layer.addAnimation(animation, keyPath);
}

// Completions hold the layers they remove weakly: the tree owns them meanwhile, and a layer
// must not own the animation that owns it.
std::vector<std::weak_ptr<ui::Layer>>
weakened(const std::vector<std::shared_ptr<ui::Layer>>& layers) {
    return {layers.begin(), layers.end()};
}

// Layers that are already gone are passed over: a weak pointer that no longer locks has nothing
// left to remove.
void removeAll(const std::vector<std::weak_ptr<ui::Layer>>& layers) {
    for (const auto& weak : layers) {
        if (const auto layer = weak.lock()) {
            layer->removeFromSuperlayer();
        }
    }
}

// Runs `change` inside its own transaction with actions disabled, so that setting layer properties
// starts no implicit animation. The transaction closes on return, which leaves an enclosing one,
// such as the landing's, with its own settings.
void setStill(const std::function<void()>& change) {
    ui::Transaction still;
    still.setDisableActions(true);
    change();
}

} // namespace

DragVisuals::DragVisuals(Sources sources) : sources_(sources) {}

// The layer tree holds the proxy as well, so dropping the member alone would leave the image on
// screen.
DragVisuals::~DragVisuals() {
    removeProxy();
}

ui::Layer& DragVisuals::rootLayer() const {
    return sources_.gridView.layer();
}

ui::ColorSpace DragVisuals::colorSpace() const {
    const ui::Window* window = sources_.gridView.window();
    return window != nullptr ? window->colorSpace().value_or(ui::ColorSpace::deviceRGB)
                             : ui::ColorSpace::deviceRGB;
}

// Prefers the scale of the grid's window, then that of the main screen when the view is in no
// window, and last assumes 2.
double DragVisuals::backingScale() const {
    if (const ui::Window* window = sources_.gridView.window()) {
        return window->backingScaleFactor();
    }
    if (const auto screen = sources_.windowServer.mainScreen()) {
        return screen->backingScaleFactor;
    }
    return 2;
}

// A loose layer with the item's icon, `side` points square and not yet in the tree. The result is
// null for a folder, an application the content does not know, or an icon the cache cannot give;
// callers must test for it and skip the item.
std::shared_ptr<ui::Layer> DragVisuals::iconLayer(const core::LayoutItem& item, double side) const {
    if (item.isFolder()) {
        return nullptr;
    }
    const core::AppRecord* record = sources_.content.app(item.appID());
    if (record == nullptr) {
        return nullptr;
    }
    IconCache::ImagePtr icon = sources_.iconCache.icon(*record, colorSpace());
    if (!icon) {
        return nullptr;
    }
    auto layer = ui::Layer::make();
    setStill([&] {
        layer->setContents(std::move(icon));
        layer->setContentsGravity(ui::ContentsGravity::resizeAspect);
        layer->setBounds(base::Rect::make(0, 0, side, side));
        layer->setZPosition(kIconLayerZ);
    });
    return layer;
}

// Replaces an earlier proxy with one centred on `point`. The icon side is stored before the steps
// that can fail, so the gather and the flights still have their size when no proxy could be made.
void DragVisuals::installProxy(const core::LayoutItem& item, base::Point point, double iconSide) {
    removeProxy();
    iconSide_ = iconSide;
    const ui::ColorSpace space = colorSpace();
    IconCache::ImagePtr icon;
    if (item.isFolder()) {
        const auto& folderPages = sources_.content.content().folderPages;
        const auto& catalog = sources_.content.catalog();
        // Stays empty when the folder has no pages or the catalog is not there yet; the folder
        // icon is then asked for with no members.
        std::vector<core::AppRecord> members;
        if (const auto pages = folderPages.find(item.folderID());
            pages != folderPages.end() && catalog) {
            members = IconCache::folderTileKey(pages->second, IconCache::indexByID(catalog->apps),
                                               sources_.profile);
        }
        icon = sources_.iconCache.folderIcon(members, sources_.profile, space);
    } else if (const core::AppRecord* record = sources_.content.app(item.appID())) {
        icon = sources_.iconCache.icon(*record, space);
    }
    if (!icon) {
        return; // the drag goes on without a proxy
    }
    const double scale = backingScale();
    const auto raster = sources_.rasterCache.dragRaster(icon, iconSide, scale, space);
    if (!raster) {
        return;
    }
    // The bounds come from the raster, which is larger than the icon by its shadow margin, while
    // the position is the layer's centre. The model already holds the picked-up scale, so the
    // image stays at 1.1 once the animation below has run from 1.0.
    proxy_ = ui::Layer::make();
    setStill([&] {
        proxy_->setContents(raster->image);
        proxy_->setContentsScale(scale);
        proxy_->setBounds(base::Rect{{}, raster->size});
        proxy_->setPosition(point);
        proxy_->setZPosition(kProxyZ);
        proxy_->setTransform(ui::Transform3D::makeScale(kPickUpScale, kPickUpScale));
    });
    rootLayer().addSublayer(proxy_);
    ui::BasicAnimation pickUp("transform.scale");
    pickUp.setFromValue(1.0);
    pickUp.setToValue(kPickUpScale);
    pickUp.setDuration(kPickUpDuration);
    // Its key differs from "position", so moveProxy can drop a glide without cutting the pick-up
    // short.
    proxy_->addAnimation(pickUp, "pickUp");
}

// The item's view if it can serve as the start or end of a flight, taken from the open folder's
// views or the main ones. Views that are off the page or have no superview count as absent, since
// their frames are not places on screen.
ui::View* DragVisuals::placedView(const core::LayoutItem& item, bool inPanel) const {
    const ItemViewRegistry& views = inPanel ? sources_.folders.views() : sources_.mainViews;
    LauncherItemView* view = views.view(item);
    if (view == nullptr || view->isOffPage() || view->superview() == nullptr) {
        return nullptr;
    }
    return view;
}

std::optional<base::Rect> DragVisuals::mainViewFrame(const std::string& appID) const {
    const LauncherItemView* view = sources_.mainViews.view(core::LayoutItem::app(appID));
    return view != nullptr ? std::optional(view->frame()) : std::nullopt;
}

// The cast requires a LauncherItemView, which is what placedView hands out. The result is in the
// grid view's coordinates, the same space in which the proxy and the loose icons are positioned.
base::Rect DragVisuals::iconRectInGrid(const ui::View& view) const {
    const auto& item = static_cast<const LauncherItemView&>(view);
    return item.convertRect(item.iconRect(), &sources_.gridView);
}

// Slides the other members' icons under the proxy at `point` while they fade to 0.2, then removes
// them. The primary is skipped because the proxy already shows it. Folders and members without a
// placed view have no sliding icon but still count in the badge: five carried items with two off
// the page show two sliding icons and the number 5.
void DragVisuals::gatherStack(const std::vector<core::LayoutItem>& members,
                              const core::LayoutItem& primary, base::Point point, bool onFolder) {
    std::vector<std::shared_ptr<ui::Layer>> gathered;
    for (const core::LayoutItem& member : members) {
        if (member == primary) {
            continue;
        }
        const ui::View* view = placedView(member, onFolder);
        std::shared_ptr<ui::Layer> layer = view ? iconLayer(member, iconSide_) : nullptr;
        if (!layer) {
            continue;
        }
        setStill([&] { layer->setPosition(centre(iconRectInGrid(*view))); });
        if (proxy_) {
            rootLayer().insertSublayerBelow(layer, *proxy_);
        } else {
            rootLayer().addSublayer(layer);
        }
        gathered.push_back(std::move(layer));
    }
    {
        ui::Transaction gather;
        const double duration = animationDuration(kGatherDuration);
        // The completion runs even when nothing animates, so the gathered icons never linger.
        gather.setCompletion([gathered = weakened(gathered)] { removeAll(gathered); });
        for (const auto& layer : gathered) {
            // Read before the model moves to `point`; afterwards the start of the slide would be
            // lost.
            const base::Point from = layer->presentation().position;
            setStill([&] {
                layer->setPosition(point);
                layer->setOpacity(kGatherOpacity);
            });
            animateTo(*layer, "position", from, point, duration, ui::TimingFunction::easeIn());
            animateTo(*layer, "opacity", 1.0, kGatherOpacity, duration,
                      ui::TimingFunction::easeIn());
        }
    }
    // Added after the block above has closed the gather's transaction, so the badge takes no part
    // in it.
    addCountBadge(members.size());
}

void DragVisuals::addCountBadge(std::size_t count) {
    if (!proxy_) {
        return;
    }
    // The badge is 22% of the icon but at least 18: an icon side of 64 would give 14.08 and gets
    // 18, one of 100 gets 22.
    const double side = std::max(iconSide_ * 0.22, 18.0);
    const double width = proxy_->bounds().width();
    const double inset = (width - iconSide_) / 2; // the raster's shadow margin
    auto badge = ui::Layer::make();
    auto text = ui::TextLayer::make();
    setStill([&] {
        badge->setName("stackCount");
        badge->setBackgroundColor(kBadgeRed);
        badge->setCornerRadius(side / 2);
        // Shifts the badge by 0.3 of its side past the icon's own corner, not the raster's. With
        // an icon of 100 in a raster 120 wide, the inset is 10 and the side 22, so the frame
        // starts at x 94.6 and y 3.4 and ends at x 116.6, which is 6.6 beyond the icon's edge at
        // 110.
        badge->setFrame(
            base::Rect::make(width - inset - 0.7 * side, inset - 0.3 * side, side, side));
        text->setString(std::to_string(count));
        text->setFont(ui::Font::system(0.6 * side, ui::Font::Weight::semibold));
        text->setForegroundColor(ui::Color::white(1));
        text->setAlignment(ui::TextAlignment::center);
        text->setContentsScale(backingScale());
        text->setFrame(base::Rect::make(0, (side - 0.75 * side) / 2, side, 0.75 * side));
    });
    badge->addSublayer(text);
    proxy_->addSublayer(std::move(badge));
}

// With `snap` the proxy glides to `point` from where it is shown now; without it the proxy is
// there at once.
void DragVisuals::moveProxy(base::Point point, bool snap) {
    if (!proxy_) {
        return;
    }
    const base::Point from = proxy_->presentation().position;
    setStill([&] { proxy_->setPosition(point); });
    if (snap) {
        ui::Transaction glide;
        animateTo(*proxy_, "position", from, point, kSnapDuration,
                  ui::TimingFunction::defaultCurve());
    } else {
        // A glide still running would go on showing its own positions over the new model value,
        // and the image would lag behind the pointer.
        proxy_->removeAnimation("position");
    }
}

void DragVisuals::raiseProxy() {
    if (!proxy_ || proxy_->superlayer() == nullptr) {
        return;
    }
    ui::Layer* parent = proxy_->superlayer();
    // Adding the layer again to the parent it already has puts it last among the sublayers, after
    // views the render has added.
    setStill([&] { parent->addSublayer(proxy_); });
}

// Passes the proxy to the caller, who must now land, fly or remove it. The layer stays in the
// tree, but moveProxy, raiseProxy, removeProxy and the destructor no longer reach it.
std::shared_ptr<ui::Layer> DragVisuals::takeProxy() {
    return std::exchange(proxy_, nullptr);
}

void DragVisuals::removeProxy() {
    if (proxy_) {
        proxy_->removeFromSuperlayer();
        proxy_ = nullptr;
    }
}

// Brings a taken proxy to rest and removes it, then calls `done`. Without a `point` it settles
// where it is; with `shrinking` it also scales to 0.45 and fades out. A null proxy has nothing to
// animate, so `done` runs before this returns, and callers must be ready for that.
void DragVisuals::landProxy(std::shared_ptr<ui::Layer> proxy, std::optional<base::Point> point,
                            bool shrinking, std::function<void()> done) {
    if (!proxy) {
        if (done) {
            done();
        }
        return;
    }
    ui::Transaction land;
    // Holds the layer weakly because the tree keeps it alive until this runs; if something else
    // removed it earlier, `done` is still called.
    land.setCompletion([weak = std::weak_ptr(proxy), done = std::move(done)] {
        if (const auto landed = weak.lock()) {
            landed->removeFromSuperlayer();
        }
        if (done) {
            done();
        }
    });
    // Taken before the model changes below, so the landing starts from what is on screen, even in
    // the middle of a glide or the pick-up.
    const ui::LayerState shown = proxy->presentation();
    const ui::Transform3D transform = shrinking
                                          ? ui::Transform3D::makeScale(kShrunkScale, kShrunkScale)
                                          : ui::Transform3D::identity();
    setStill([&] {
        if (point) {
            proxy->setPosition(*point);
        }
        proxy->setTransform(transform);
        if (shrinking) {
            proxy->setOpacity(0);
        }
    });
    const auto easeOut = ui::TimingFunction::easeOut();
    if (point) {
        animateTo(*proxy, "position", shown.position, *point, kLandDuration, easeOut);
    }
    animateTo(*proxy, "transform", shown.transform, transform, kLandDuration, easeOut);
    if (shrinking) {
        animateTo(*proxy, "opacity", shown.opacity, 0.0, kLandDuration, easeOut);
    }
}

// Finds where carried applications land in a folder: its icon's rectangle in the grid and the slot
// of the first carried one. The content must already include the drop, since a folder made around
// an application is found by looking for that application among the folder pages. The result is
// empty when no folder matches or its view is not placed on the main page.
std::optional<DragVisuals::FolderTarget>
DragVisuals::folderTarget(const FolderLanding& landing, const std::vector<std::string>& carried) {
    const LauncherSceneReducer::Content& content = sources_.content.content();
    std::optional<base::Uuid> folderID;
    const auto* around = std::get_if<FolderLanding::Around>(&landing.value);
    if (const auto* folder = std::get_if<FolderLanding::Folder>(&landing.value)) {
        folderID = folder->id;
    } else {
        for (const core::LayoutFolder& candidate : content.folders) {
            const auto pages = content.folderPages.find(candidate.id);
            if (pages == content.folderPages.end()) {
                continue;
            }
            for (const core::FolderPage& page : pages->second) {
                if (std::find(page.appIDs.begin(), page.appIDs.end(), around->appID) !=
                    page.appIDs.end()) {
                    folderID = candidate.id;
                    break;
                }
            }
            // The break above leaves only the loop over pages; this one ends the search through
            // the folders.
            if (folderID) {
                break;
            }
        }
    }
    if (!folderID) {
        return std::nullopt;
    }
    const core::LayoutItem folderItem = core::LayoutItem::folder(*folderID);
    ui::View* view = placedView(folderItem, false);
    if (view == nullptr) {
        return std::nullopt;
    }
    if (around != nullptr && around->from && view->frame() != *around->from) {
        // The new folder grows out of the place of the application it was made around.
        const base::Rect own = view->frame();
        setStill([&] { view->setFrame(*around->from); });
        ItemMotion::move(*view, own, true);
    }
    // The pages are joined in order, so an index here is a slot counted through the whole folder:
    // with pages of a, b and then c, the slot of c is 2.
    std::vector<std::string> members;
    if (const auto pages = content.folderPages.find(*folderID);
        pages != content.folderPages.end()) {
        for (const core::FolderPage& page : pages->second) {
            members.insert(members.end(), page.appIDs.begin(), page.appIDs.end());
        }
    }
    // Starts as the slot after the last member and stays there if none of the carried applications
    // is found. With members a, b, c, d and carried c, d the loop stops at 2; with no match it is
    // 4.
    auto firstSlot = static_cast<std::int64_t>(members.size());
    for (std::size_t k = 0; k < members.size(); ++k) {
        if (std::find(carried.begin(), carried.end(), members[k]) != carried.end()) {
            firstSlot = static_cast<std::int64_t>(k);
            break;
        }
    }
    return FolderTarget{iconRectInGrid(*view), firstSlot};
}

// Pairs the carried items with their miniature places inside the folder's icon. They are taken to
// occupy consecutive slots from the target's first one. An item with no icon gets no flight but
// still uses up its slot, so the later ones keep their places.
std::vector<DragVisuals::Flight>
DragVisuals::folderFlights(const std::vector<core::LayoutItem>& members,
                           const core::LayoutItem& primary, const FolderTarget& target,
                           std::shared_ptr<ui::Layer> proxy) {
    const VisualProfile& profile = sources_.profile;
    const base::Rect icon = target.iconFrame;
    const base::Point start = proxy ? proxy->presentation().position : centre(icon);
    const double tile = icon.width() * profile.folderTileFraction;
    const base::Rect tileRect =
        base::Rect::make(icon.midX() - tile / 2, icon.midY() - tile / 2, tile, tile);
    const double mini = tile * profile.folderMiniCanvasFraction;
    const double step = tile * profile.folderMiniStepFraction;
    const std::int64_t columns = std::max<std::int64_t>(profile.folderThumbnailColumns, 1);
    // Margin that centres the miniatures in the tile. With a tile of 80, a step of 20, miniatures
    // of 16 and 3 columns, they span 2 * 20 + 16 = 56, which leaves 12 on either side.
    const double inset = (tile - (step * static_cast<double>(columns - 1) + mini)) / 2;
    const double swallowed = kSwallowedFraction * icon.width();

    std::vector<Flight> flights;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const std::int64_t slot = target.firstSlot + static_cast<std::int64_t>(k);
        // The default target is a small square at the icon's centre, for slots past the
        // thumbnails. With a limit of 9 and a first slot of 8, the first item lands on a miniature
        // and the next ones vanish into the centre.
        base::Rect landing = base::Rect::make(icon.midX() - swallowed / 2,
                                              icon.midY() - swallowed / 2, swallowed, swallowed);
        if (slot < profile.folderThumbnailLimit) {
            // Slots fill row by row: with 3 columns, slot 4 is column 1 of row 1, one step across
            // and one step along from the first miniature.
            landing = base::Rect::make(
                tileRect.minX() + inset + static_cast<double>(slot % columns) * step,
                tileRect.minY() + inset + static_cast<double>(slot / columns) * step, mini, mini);
        }
        std::shared_ptr<ui::Layer> layer;
        if (members[k] == primary && proxy) {
            layer = proxy;
            // Walks a copy of the list, because removing a sublayer changes the original.
            for (const auto& sublayer : std::vector(layer->sublayers())) {
                sublayer->removeFromSuperlayer(); // the count badge does not fly
            }
        } else if ((layer = iconLayer(members[k], iconSide_))) {
            setStill([&] { layer->setPosition(start); });
            rootLayer().addSublayer(layer);
        } else {
            continue;
        }
        flights.push_back({std::move(layer), landing});
    }
    return flights;
}

// Sends the carried items from one point to their own places, in the open folder's panel or on the
// main page. Items with no placed view or no icon get no flight. The proxy serves as the primary's
// layer; the others get fresh icons that start at `from`.
std::vector<DragVisuals::Flight>
DragVisuals::scatterFlights(const std::vector<core::LayoutItem>& members,
                            const core::LayoutItem& primary, base::Point from,
                            std::shared_ptr<ui::Layer> proxy, bool panelShown) {
    std::vector<Flight> flights;
    bool proxyFlies = false;
    for (const core::LayoutItem& member : members) {
        const ui::View* view = placedView(member, panelShown);
        if (view == nullptr) {
            continue;
        }
        const base::Rect target = iconRectInGrid(*view);
        std::shared_ptr<ui::Layer> layer;
        if (member == primary && proxy) {
            layer = proxy;
            proxyFlies = true;
            for (const auto& sublayer : std::vector(layer->sublayers())) {
                sublayer->removeFromSuperlayer();
            }
        } else if ((layer = iconLayer(member, iconSide_))) {
            setStill([&] { layer->setPosition(from); });
            rootLayer().addSublayer(layer);
        } else {
            continue;
        }
        flights.push_back({std::move(layer), target});
    }
    // The primary has no placed view, so no flight will carry the proxy away, and it would
    // otherwise stay on screen.
    if (proxy && !proxyFlies) {
        proxy->removeFromSuperlayer();
    }
    return flights;
}

// Passes on the icon side stored by installProxy, which is also the size the loose icon layers
// were made with.
void DragVisuals::fly(std::vector<Flight> flights, std::function<void()> done) {
    ItemMotion::fly(std::move(flights), iconSide_, std::move(done));
}

// The items stay in the set until releaseLanding takes them out, so a hold needs a matching
// release or their views remain hidden. Holding an item twice still takes one release, as this is
// a set.
void DragVisuals::holdLanding(const std::vector<core::LayoutItem>& members) {
    landingItems_.insert(members.begin(), members.end());
}

void DragVisuals::releaseLanding(const std::vector<core::LayoutItem>& members) {
    for (const core::LayoutItem& member : members) {
        landingItems_.erase(member);
    }
}

} // namespace velmora::presentation
