/*
 * Shows one launcher item, an application or a folder, as layers stacked in a single content
 * layer. Layout runs only when the configured values change; it places the icon, name, baked
 * shadow, highlights and delete badge, and records the rectangles they occupy. The setters then
 * switch state on those layers without laying out again. Folder scaling in setDropTarget relies on
 * a factor that layout computed, and the accessibility children follow the badge and page state.
 */
#include "presentation/views/LauncherItemView.h"
#include "core/model/AccessibilityIdentifier.h"

#include "base/Uuid.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MotionSettings.h"
#include "platform/ui/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/WindowServer.h"
#include "presentation/views/DeleteBadgeElement.h"
#include "presentation/views/SceneRasterCache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr char kJiggleKey[] = "jiggle";
constexpr double kJiggleAngle = 0.027925268031909273; // 1.6 degrees

// Without a main screen the scale is taken as 2.
double mainScreenScale(const ui::WindowServer& windowServer) {
    const auto screen = windowServer.mainScreen();
    return screen ? screen->backingScaleFactor : 2;
}

// A layer placed by its bounds' size and its centre, so that a transform scales it in place.
void placeAboutCentre(ui::Layer& layer, base::Rect rect) {
    layer.setBounds(base::Rect::make(0, 0, rect.width(), rect.height()));
    // A rectangle at (10, 20) sized 100 by 50 gives the position (60, 45).
    layer.setPosition(base::Point{rect.midX(), rect.midY()});
}

} // namespace

LauncherItemView::LauncherItemView(core::LayoutItem item, const ui::WindowServer& windowServer)
    : View(base::Rect{}, true), item_(std::move(item)), windowServer_(windowServer) {
    highlightLayer_->setContinuousCorners(true);
    highlightLayer_->setHidden(true);
    highlightLayer_->setBackgroundColor(ui::Color::white(0, 0.32));
    dropHighlight_->setContinuousCorners(true);
    dropHighlight_->setHidden(true);
    dropHighlight_->setBackgroundColor(ui::Color::white(1, 0.28));

    iconLayer_->setContentsGravity(ui::ContentsGravity::resizeAspect);

    nameLayer_->setAlignment(ui::TextAlignment::center);
    nameLayer_->setTruncation(ui::TextTruncation::end);
    nameLayer_->setWrapped(false);
    nameLayer_->setForegroundColor(ui::Color::white(1));
    nameLayer_->setContentsScale(mainScreenScale(windowServer_));

    nameShadowLayer_->setContentsGravity(ui::ContentsGravity::resize);

    badgeLayer_->setFillColor(ui::Color::white(0.86, 0.97));
    badgeLayer_->setStrokeColor(ui::Color::white(0.35, 0.55));
    badgeLayer_->setLineWidth(0.5);
    badgeLayer_->setHidden(true);
    badgeMark_->setStrokeColor(ui::Color::white(0.18, 1.0));
    badgeMark_->setFillColor(std::nullopt);
    badgeMark_->setLineCap(ui::ShapeLayer::LineCap::round);
    badgeLayer_->addSublayer(badgeMark_);

    // The order of adding is the stacking order: both highlights lie behind the icon, the shadow
    // behind the name, and the badge, added last, in front of everything.
    for (const auto& layer : {dropHighlight_, highlightLayer_, iconLayer_, nameShadowLayer_}) {
        contentLayer_->addSublayer(layer);
    }
    contentLayer_->addSublayer(nameLayer_);
    contentLayer_->addSublayer(badgeLayer_);
    layer().addSublayer(contentLayer_);

    setAccessibilityElement(true);
    setAccessibilityRole(ui::AccessibilityRole::button);
    // Reads item_, because the parameter has already been moved from.
    setAccessibilityIdentifier(core::accessibilityIdentifier(
        item_.isApp() ? "item." + item_.appID() : "item.folder." + item_.folderID().text()));
}

// Defined here because destroying the unique_ptr in badgeElement_ needs the complete
// DeleteBadgeElement type.
LauncherItemView::~LauncherItemView() = default;

void LauncherItemView::configure(std::string name, std::shared_ptr<const ui::Image> icon,
                                 const GridLayoutEngine::Layout& layout,
                                 SceneRasterCache* rasterCache,
                                 std::optional<ui::ColorSpace> colorSpace) {
    const ui::ColorSpace space = colorSpace.value_or(ui::ColorSpace::deviceRGB);
    // Gathers the values that decide whether a new layout is needed; an equal set returns early
    // and leaves the layers as they are.
    Configuration configuration{std::move(name),
                                std::move(icon),
                                layout.cellContentSize,
                                layout.profile.iconSize,
                                layout.profile.nameFontSize,
                                layout.profile.nameGap};
    if (configuration_ == configuration) {
        if (rasterCache != nullptr) {
            // Keeps the raster alive in this pass; the layer already shows it.
            rasterCache->nameShadow(*nameLayer_, space);
        }
        return;
    }
    if (rasterCache != nullptr) {
        layOut(configuration, layout, *rasterCache, space);
    } else {
        // Without a shared cache, a temporary one serves this single layout, so the name shadow is
        // rasterised through the same path.
        SceneRasterCache scratch(windowServer_.imageRenderer());
        layOut(configuration, layout, scratch, space);
    }
    // Stored only after layout has finished: layOut reads it until then, and if layout throws, the
    // old value stays and the next call tries again.
    configuration_ = std::move(configuration);
}

void LauncherItemView::layOut(const Configuration& configuration,
                              const GridLayoutEngine::Layout& layout, SceneRasterCache& rasterCache,
                              ui::ColorSpace colorSpace) {
    ++layoutCount_;
    const VisualProfile& profile = layout.profile;
    ui::Transaction transaction;
    // Property changes below apply at once instead of animating from the previous layout.
    transaction.setDisableActions(true);

    const double cw = configuration.cellSize.width;
    const double ch = configuration.cellSize.height;
    // The icon is a square limited by both cell sides, centred horizontally at the top. A 120 by
    // 140 cell with an icon size of 96 gives s = 96 and a left edge of 12.
    const double s = std::min({ch, cw, profile.iconSize});
    iconRect_ = base::Rect::make(cw / 2 - s / 2, 0, s, s);

    // The content pivots on the icon's centre, so a wiggle or a scale turns about the icon.
    contentLayer_->setBounds(base::Rect::make(0, 0, cw, ch));
    // The anchor is a fraction of the bounds: in a 120 by 140 cell with a 96-point icon it is
    // (0.5, 48 / 140), about (0.5, 0.34). An empty cell uses 0.5 to avoid dividing by zero.
    contentLayer_->setAnchorPoint(
        base::Point{cw != 0 ? iconRect_.midX() / cw : 0.5, ch != 0 ? iconRect_.midY() / ch : 0.5});
    // The position equals the anchor's place inside the bounds, so moving the pivot does not shift
    // the content within the view.
    contentLayer_->setPosition(base::Point{iconRect_.midX(), iconRect_.midY()});

    placeAboutCentre(*iconLayer_, iconRect_);
    iconLayer_->setContents(configuration.icon);

    highlightLayer_->setFrame(iconRect_);
    highlightLayer_->setCornerRadius(0.2 * s);

    base::Rect drop;
    if (item_.isFolder()) {
        const double fraction = profile.folderTileFraction;
        // With a fraction of 0.8 and s = 100 the inset is 10 on each side, leaving an 80-point
        // square in the middle of the icon.
        const double inset = (1 - fraction) * s / 2;
        drop = iconRect_.insetBy(inset, inset);
        dropHighlight_->setCornerRadius(drop.width() * profile.folderTileCornerFraction);
        // For a fraction of 0.8 this is 1.4, which takes the 80-point square to 112, or 1.12 times
        // the full icon side. A fraction of zero keeps the scale at 1 rather than dividing by it.
        folderHoverScale_ = fraction > 0 ? 1.12 / fraction : 1;
    } else {
        // A negative inset enlarges the rectangle: with s = 100 the highlight is 112 wide and
        // shows 6 points beyond the icon on each side.
        drop = iconRect_.insetBy(-0.06 * s, -0.06 * s);
        dropHighlight_->setCornerRadius(0.22 * drop.width());
    }
    placeAboutCentre(*dropHighlight_, drop);

    // The name line starts below the cell's icon allowance, not below the drawn icon side.
    const double nameTop = profile.nameGap + std::min(ch, profile.iconSize);
    // The line gets only the height left in the cell, and never a negative one. With ch = 140 and
    // nameTop = 102, a 13-point font at a line factor of 1.2 needs 15.6, rounded up to 16, which
    // fits in the remaining 38.
    const double lineHeight = std::max(
        0.0, std::min(std::ceil(profile.nameFontSize * profile.nameLineHeight), ch - nameTop));
    const base::Rect nameFrame = base::Rect::make(0, nameTop, cw, lineHeight);
    const ui::Font font =
        ui::Font::system(profile.nameFontSize, ui::Font::weightFromScale(profile.nameFontWeight));
    nameLayer_->setFrame(nameFrame);
    nameLayer_->setString(configuration.name);
    nameLayer_->setFont(font);
    // The layer's own shadow stays off: the baked one stands in for it.
    nameLayer_->setShadowColor(ui::Color::white(0, 0.6));
    nameLayer_->setShadowOffset(base::Size{0, 1});
    nameLayer_->setShadowRadius(2);
    nameLayer_->setShadowOpacity(0);

    // The raster is made from nameLayer_ itself, so its frame, string, font and shadow values must
    // be set before this call.
    if (const auto raster = rasterCache.nameShadow(*nameLayer_, colorSpace)) {
        nameShadowLayer_->setContents(raster->image);
        // The image has a margin around the text for the blur; growing the frame by the same
        // padding keeps the shadow aligned with the glyphs.
        nameShadowLayer_->setFrame(nameFrame.insetBy(-raster->padding, -raster->padding));
        nameShadowLayer_->setContentsScale(raster->scale);
    } else {
        // Clears the image so that a shadow from an earlier name does not remain.
        nameShadowLayer_->setContents(nullptr);
    }

    const double measured =
        windowServer_.textMeasurer().measure(configuration.name, font, std::nullopt).width;
    // Narrows the name's rectangle to its text, so the blank ends of the line do not count. A
    // measured 63.2 in a 120-point cell becomes 64, spanning 28 to 92; a longer name is capped at
    // the cell width.
    const double textWidth = std::min(std::ceil(measured), nameFrame.width());
    nameTextRect_ = base::Rect::make(nameFrame.midX() - textWidth / 2, nameFrame.minY(), textWidth,
                                     nameFrame.height());
    updateHitRect();

    // The badge is a fifth of the icon but at least 16 points: s = 96 gives 19, while s = 60 would
    // give 12 and is raised to 16.
    const double b = std::max(16.0, std::round(0.2 * s));
    const base::Point badgeCentre{iconRect_.minX() + 0.13 * s, iconRect_.minY() + 0.13 * s};
    badgeRect_ = base::Rect::make(badgeCentre.x - b / 2, badgeCentre.y - b / 2, b, b);
    badgeLayer_->setFrame(badgeRect_);
    badgeLayer_->setPath(ui::Path::ellipse(base::Rect::make(0, 0, b, b)));
    badgeMark_->setFrame(base::Rect::make(0, 0, b, b));
    const double c = b / 2;
    const double a = 0.2 * b;
    // The cross is drawn in the badge's own coordinates. For b = 20 its strokes join (6, 6) to
    // (14, 14) and (14, 6) to (6, 14).
    ui::Path cross = ui::Path::line(base::Point{c - a, c - a}, base::Point{c + a, c + a});
    cross.addPath(ui::Path::line(base::Point{c + a, c - a}, base::Point{c - a, c + a}));
    badgeMark_->setPath(std::move(cross));
    badgeMark_->setLineWidth(std::max(1.5, 0.09 * b));

    setAccessibilityLabel(configuration.name);
}

void LauncherItemView::updateHitRect() {
    // A hidden name adds nothing to the hit area, so this must run after a change of either
    // rectangle or of showsName_.
    hitRect_ = showsName_ ? iconRect_.united(nameTextRect_) : iconRect_;
}

void LauncherItemView::updateHighlight() {
    // Focus and selection share one highlight; clearing one leaves it visible while the other
    // holds.
    highlightLayer_->setHidden(!(focusedItem_ || selected_));
}

void LauncherItemView::setShowsName(bool shows) {
    if (shows == showsName_) {
        return;
    }
    showsName_ = shows;
    ui::Transaction transaction;
    transaction.setDisableActions(true);
    nameLayer_->setHidden(!shows);
    nameShadowLayer_->setHidden(!shows);
    updateHitRect();
}

void LauncherItemView::setFocusedItem(bool focused) {
    focusedItem_ = focused;
    updateHighlight();
}

void LauncherItemView::setSelected(bool selected) {
    selected_ = selected;
    updateHighlight();
    setAccessibilitySelected(selected);
}

void LauncherItemView::setDragSource(bool source) {
    dragSource_ = source;
    // Hides the drawn content only; the view itself and its recorded rectangles stay in place.
    contentLayer_->setHidden(source);
}

void LauncherItemView::setOffPage(bool offPage) {
    if (offPage == offPage_) {
        return;
    }
    offPage_ = offPage;
    // An item off the current page is withdrawn from accessibility; accessibilityChildren()
    // withholds its badge as well.
    setAccessibilityElement(!offPage);
}

void LauncherItemView::setShowsDeleteBadge(bool shows) {
    if (shows == showsDeleteBadge_) {
        return;
    }
    showsDeleteBadge_ = shows;
    {
        ui::Transaction transaction;
        transaction.setDisableActions(true);
        badgeLayer_->setHidden(!shows);
    }
    // Sent after the state has changed, so a client that asks again gets the new list of children.
    postAccessibilityNotification(ui::AccessibilityNotification::layoutChanged);
}

void LauncherItemView::setJiggling(bool jiggling) {
    if (jiggling == jiggling_) {
        return;
    }
    jiggling_ = jiggling;
    // With reduced motion the state is still recorded, but no animation is added.
    if (jiggling && !ui::MotionSettings::reduceMotion()) {
        startJiggle();
    } else {
        contentLayer_->removeAnimation(kJiggleKey);
    }
}

void LauncherItemView::startJiggle() {
    // Duration and starting phase are drawn at random on each start, so that items do not swing in
    // step.
    std::uniform_real_distribution<double> durations(0.23, 0.29);
    const double duration = durations(random_);
    std::uniform_real_distribution<double> offsets(0, duration);
    ui::KeyframeAnimation jiggle("transform.rotation.z");
    // The last value repeats the first, so the endless loop has no jump at its seam.
    jiggle.setValues({-kJiggleAngle, kJiggleAngle, -kJiggleAngle});
    jiggle.setKeyTimes({0, 0.5, 1});
    jiggle.setTimingFunctions(
        {ui::TimingFunction::easeInEaseOut(), ui::TimingFunction::easeInEaseOut()});
    jiggle.setDuration(duration);
    jiggle.setTimeOffset(offsets(random_));
    jiggle.setRepeatCount(std::numeric_limits<double>::infinity());
    contentLayer_->addAnimation(jiggle, kJiggleKey);
}

void LauncherItemView::setDropTarget(bool target) {
    if (target == dropTarget_) {
        return;
    }
    dropTarget_ = target;
    dropHighlight_->setHidden(!target);
    // An application shows only the highlight; a folder also grows, its icon and highlight scaling
    // together about their shared centre.
    if (!item_.isFolder()) {
        return;
    }
    ui::Transaction transaction;
    transaction.setAnimationDuration(0.15);
    const double k = target ? folderHoverScale_ : 1;
    const ui::Transform3D scale = ui::Transform3D::makeScale(k, k, 1);
    iconLayer_->setTransform(scale);
    dropHighlight_->setTransform(scale);
}

// Answers null for every point, so hit testing never picks this view as the target of a pointer
// event.
ui::View* LauncherItemView::hitTest(base::Point) {
    return nullptr;
}

std::vector<ui::AccessibilityElement*> LauncherItemView::accessibilityChildren() const {
    if (!showsDeleteBadge_ || offPage_) {
        return {};
    }
    if (!badgeElement_) {
        // Created on first request and kept, because the list returned holds a plain pointer to an
        // element this view owns.
        badgeElement_ = std::make_unique<DeleteBadgeElement>(*this);
    }
    return {badgeElement_.get()};
}

} // namespace velmora::presentation
