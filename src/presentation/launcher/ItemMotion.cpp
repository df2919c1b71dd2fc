#include "presentation/launcher/ItemMotion.h"

#include "platform/ui/Layer.h"
#include "platform/ui/MotionSettings.h"
#include "platform/ui/SpringAnimation.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"

#include <cmath>

namespace velmora::presentation {
namespace {

constexpr double kPerceptualDuration = 0.28;

bool samePoint(base::Point a, base::Point b) {
    return a.x == b.x && a.y == b.y && std::isfinite(a.x) && std::isfinite(a.y);
}

} // namespace

void ItemMotion::move(ui::View& view, base::Rect frame, bool animated) {
    ui::Layer& layer = view.layer();
    const base::Point shown = layer.presentation().position;
    {
        ui::Transaction still;
        still.setDisableActions(true);
        view.setFrame(frame);
    }
    const base::Point now = layer.position();
    if (!animated || ui::MotionSettings::reduceMotion() || samePoint(shown, now)) {
        layer.removeAnimation(reflowKey);
        return;
    }
    ui::SpringAnimation glide = ui::SpringAnimation::perceptual("position", kPerceptualDuration, 0);
    glide.setFromValue(shown);
    glide.setToValue(now);
    layer.addAnimation(glide, reflowKey);
}

} // namespace velmora::presentation
