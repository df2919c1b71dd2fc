/*
 * Builds the animations that open a folder panel out of its tile and close it back in. The caller
 * gets a transform from the plate and tile rectangles, then hands it to opening or closing; a
 * missing transform leaves just the fade. Nothing is kept between calls, and adding the group to a
 * layer is left to the caller.
 */
#include "presentation/launcher/FolderZoom.h"

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace velmora::presentation {
namespace {

constexpr double kOpeningFadeWithZoom = 0.13;
// Begin plus length must come to closingDuration: 0.088 + 0.132 = 0.22, so the fade ends together
// with the shrink.
constexpr double kClosingFadeBegin = 0.088;
constexpr double kClosingFadeWithZoom = 0.132;

base::Point centre(base::Rect r) {
    return {r.midX(), r.midY()};
}

ui::BasicAnimation fade(double from, double to, double duration) {
    ui::BasicAnimation opacity("opacity");
    opacity.setFromValue(from);
    opacity.setToValue(to);
    opacity.setDuration(duration);
    return opacity;
}

ui::BasicAnimation zooming(const ui::Transform3D& from, const ui::Transform3D& to,
                           double duration) {
    ui::BasicAnimation transform("transform");
    transform.setFromValue(from);
    transform.setToValue(to);
    transform.setDuration(duration);
    return transform;
}

} // namespace

std::optional<ui::Transform3D> FolderZoom::transform(const ui::View& panel, base::Rect plate,
                                                     base::Rect tile) {
    // The negated comparison refuses a NaN width too, and it keeps a zero divisor out of the scale
    // below.
    if (!(plate.width() > 0) || !(tile.width() > 0)) {
        return std::nullopt;
    }
    const double scale = tile.width() / plate.width();
    // Into the panel's own (layer) coordinates; layers are not flipped here.
    const ui::View* root = panel.superview();
    const base::Point plateCentre = panel.convertPointFrom(centre(plate), root);
    const base::Point tileCentre = panel.convertPointFrom(centre(tile), root);
    const ui::Layer& layer = panel.layer();
    const base::Rect bounds = layer.bounds();
    const base::Point anchor{bounds.minX() + layer.anchorPoint().x * bounds.width(),
                             bounds.minY() + layer.anchorPoint().y * bounds.height()};
    // A point p ends at anchor + (p - anchor) * scale + t, and t is solved so that the plate's
    // centre lands on the tile's. With widths 400 and 100, anchor 500, plate centre 600 and tile
    // centre 200, t is 200 - 500 - 100 * 0.25 = -325, and 500 + 25 - 325 gives 200.
    const double tx = tileCentre.x - anchor.x - (plateCentre.x - anchor.x) * scale;
    const double ty = tileCentre.y - anchor.y - (plateCentre.y - anchor.y) * scale;
    // The scale has to come first: applied after the translation, it would shrink tx and ty as
    // well.
    return ui::Transform3D::concat(ui::Transform3D::makeScale(scale, scale, 1),
                                   ui::Transform3D::makeTranslation(tx, ty, 0));
}

ui::AnimationGroup FolderZoom::opening(const std::optional<ui::Transform3D>& zoom) {
    ui::AnimationGroup group;
    if (zoom) {
        group.addAnimation(zooming(*zoom, ui::Transform3D::identity(), openingDuration));
    }
    group.addAnimation(fade(0, 1, zoom ? kOpeningFadeWithZoom : openingDuration));
    group.setDuration(openingDuration);
    group.setTimingFunction(ui::TimingFunction(0.2, 0.8, 0.25, 1.0));
    return group;
}

ui::AnimationGroup FolderZoom::closing(const std::optional<ui::Transform3D>& zoom) {
    ui::AnimationGroup group;
    if (zoom) {
        ui::BasicAnimation shrink =
            zooming(ui::Transform3D::identity(), *zoom, closingDuration);
        shrink.setFillMode(ui::Animation::FillMode::forwards);
        group.addAnimation(shrink);
    }
    ui::BasicAnimation out = fade(1, 0, zoom ? kClosingFadeWithZoom : closingDuration);
    if (zoom) {
        out.setBeginTime(kClosingFadeBegin);
    }
    out.setFillMode(ui::Animation::FillMode::forwards);
    group.addAnimation(out);
    group.setDuration(closingDuration);
    group.setTimingFunction(ui::TimingFunction::easeIn());
    group.setFillMode(ui::Animation::FillMode::forwards);
    // Works with the forwards fill: without the two, the panel could show again at full size
    // before it is taken away.
    group.setRemovedOnCompletion(false);
    return group;
}

} // namespace velmora::presentation
