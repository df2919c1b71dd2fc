/*
 * Moves a view to its end position at once and lets a layer animation cover the jump, so model and
 * screen agree when the animation goes away.
 */
#include "presentation/launcher/PageSlideAnimation.h"

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {

double PageSlideAnimation::duration(double fraction) {
    // Half a page takes 0.5 * 0.24 + 0.16 = 0.28 s.
    return std::min(fraction, 1.0) * 0.24 + 0.16;
}

ui::TimingFunction PageSlideAnimation::timing() {
    return ui::TimingFunction(0.2, 0.75, 0.3, 1.0);
}

void PageSlideAnimation::run(ui::View& view, double endOffset, double fraction,
                             std::function<void()> completion) {
    ui::Layer& layer = view.layer();
    // Read before the frame moves, so a slide that interrupts another starts where the strip is
    // seen.
    const base::Point shown = layer.presentation().position;
    {
        ui::Transaction still;
        // Without this the frame change could start an implicit animation of its own.
        still.setDisableActions(true);
        view.setFrameOrigin(base::Point{endOffset, 0});
    }
    ui::BasicAnimation slide("position");
    slide.setFromValue(shown);
    slide.setToValue(layer.position());
    slide.setDuration(duration(fraction));
    slide.setTimingFunction(timing());
    ui::Transaction transaction;
    transaction.setCompletion(std::move(completion));
    layer.addAnimation(slide, key);
}

} // namespace velmora::presentation
