/*
 * Sets layers to their final geometry at once and lets explicit animations show the way there.
 * Both paths read the presentation state before changing the model, so motion starts from what is
 * on screen even in the middle of an earlier animation. Model changes sit in a nested transaction
 * with actions disabled, which keeps implicit animations from competing with the explicit ones.
 * Nothing is stored between calls; a running animation is found again by its key on the layer.
 */
#include "presentation/launcher/ItemMotion.h"

#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MotionSettings.h"
#include "platform/ui/SpringAnimation.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"

#include <cmath>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kPerceptualDuration = 0.28;

bool samePoint(base::Point a, base::Point b) {
    return a.x == b.x && a.y == b.y && std::isfinite(a.x) && std::isfinite(a.y);
}

} // namespace

void ItemMotion::move(ui::View& view, base::Rect frame, bool animated) {
    ui::Layer& layer = view.layer();
    // Must be read before setFrame, while the layer still shows the old place or a point along a
    // running glide.
    const base::Point shown = layer.presentation().position;
    {
        ui::Transaction still;
        still.setDisableActions(true);
        view.setFrame(frame);
    }
    const base::Point now = layer.position();
    // A glide left running would keep drawing the view away from its new frame, so it is removed
    // even when there is nothing to animate.
    if (!animated || ui::MotionSettings::reduceMotion() || samePoint(shown, now)) {
        layer.removeAnimation(reflowKey);
        return;
    }
    ui::SpringAnimation glide = ui::SpringAnimation::perceptual("position", kPerceptualDuration, 0);
    glide.setFromValue(shown);
    glide.setToValue(now);
    layer.addAnimation(glide, reflowKey);
}

void ItemMotion::fly(std::vector<Flight> flights, double iconSide, std::function<void()> landed) {
    if (flights.empty()) {
        if (landed) {
            landed();
        }
        return;
    }
    const ui::Animator* animator = ui::Animator::current();
    const double start = animator != nullptr ? animator->now() : 0;
    const double duration =
        ui::MotionSettings::reduceMotion() ? reducedFlightDuration : flightDuration;
    // The completion holds these shared pointers because the flights vector is gone once this
    // function returns, long before the icons land.
    std::vector<std::shared_ptr<ui::Layer>> layers;
    for (const Flight& flight : flights) {
        layers.push_back(flight.layer);
    }
    // Opened before the animations are added, so that its completion waits for all of them.
    ui::Transaction transaction;
    transaction.setCompletion([layers = std::move(layers), landed = std::move(landed)] {
        for (const auto& layer : layers) {
            layer->removeFromSuperlayer();
        }
        if (landed) {
            landed();
        }
    });
    for (std::size_t i = 0; i < flights.size(); ++i) {
        ui::Layer& layer = *flights[i].layer;
        const base::Rect target = flights[i].target;
        // A 64-point icon landing on a 32-point target is scaled to 0.5; an icon side of zero or
        // less leaves the size alone instead of dividing by it.
        const double scale = iconSide > 0 ? target.width() / iconSide : 1;
        const ui::LayerState shown = layer.presentation();
        const base::Point centre{target.midX(), target.midY()};
        const ui::Transform3D scaled = ui::Transform3D::makeScale(scale, scale, 1);
        {
            ui::Transaction still;
            still.setDisableActions(true);
            layer.setPosition(centre);
            layer.setTransform(scaled);
        }
        ui::BasicAnimation position("position");
        position.setFromValue(shown.position);
        position.setToValue(centre);
        position.setDuration(duration);
        ui::BasicAnimation transform("transform");
        transform.setFromValue(shown.transform);
        transform.setToValue(scaled);
        transform.setDuration(duration);
        ui::AnimationGroup group;
        group.addAnimation(position);
        group.addAnimation(transform);
        group.setDuration(duration);
        // Each waits at its start until its turn.
        group.setBeginTime(start + flightStagger * static_cast<double>(i));
        // The model already stands at the target, so without this fill a waiting icon would show
        // there first and then jump back. The third flight, for example, waits 0.06 s at its
        // start.
        group.setFillMode(ui::Animation::FillMode::backwards);
        group.setTimingFunction(ui::TimingFunction::easeInEaseOut());
        layer.addAnimation(group, landKey);
    }
}

} // namespace velmora::presentation
