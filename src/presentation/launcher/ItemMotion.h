#pragma once

#include "base/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora::ui {
class Layer;
class View;
} // namespace velmora::ui

namespace velmora::presentation {

// Moves item views to their places: at once, or gliding there on a spring when asked and
// motion is not reduced; and flies dropped icons to where they land. Main thread.
class ItemMotion {
public:
    // The key of the glide's animation, and of a flight's.
    static constexpr const char* reflowKey = "reflow";
    static constexpr const char* landKey = "land";
    // How long a flight lasts (with reduced motion: a blink), and how far apart flights leave.
    static constexpr double flightDuration = 0.3;
    static constexpr double reducedFlightDuration = 0.01;
    static constexpr double flightStagger = 0.03;

    // One icon on its way: a stand-alone icon layer already in the layer tree, and the
    // rectangle it lands on, in the layer's superlayer's coordinates.
    struct Flight {
        std::shared_ptr<ui::Layer> layer;
        base::Rect target;
    };

    // Puts `view` at `frame` without implicit animation; with `animated` (and motion not
    // reduced) its layer springs from where it was shown to the new place (0.28 s, no bounce),
    // replacing a glide under way; otherwise any glide stops.
    static void move(ui::View& view, base::Rect frame, bool animated);
    // Flies each layer from where it is shown onto its target, scaled from `iconSide` to the
    // target's width, the flights leaving 0.03 s apart. Once all have landed the layers leave
    // the tree and `landed` runs; the flights keep their layers alive until then. With no
    // flights `landed` runs at once.
    static void fly(std::vector<Flight> flights, double iconSide, std::function<void()> landed);
};

} // namespace velmora::presentation
