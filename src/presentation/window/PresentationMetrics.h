#pragma once

namespace velmora::presentation {

// The arithmetic that turns the launcher's show and hide progress (0 hidden, 1 shown, beyond
// either while a gesture overshoots) into what the windows show.
struct PresentationMetrics {
    // The windows' opacity: the progress limited to 0...1; 1 when it is not finite.
    static double clampedOpacity(double progress);
    // The content's zoom: 1.05 (as single precision holds it) at progress 0 down to 1 at
    // progress 1; 1 under reduced motion or for a progress that is not finite. The progress is
    // first limited to -1...3, so an unchecked system value can neither blow the backdrop up
    // nor mirror the content.
    static double contentScale(double progress, bool reduceMotion);
    // The cover mirror's zoom: the content's, never below 1.
    static double mirrorScale(double progress, bool reduceMotion);
    // The height of the band over the top of a screen of `screenHeight` whose top edge is
    // `screenTop`: the tallest of the menu bar's thickness, the top inset and the strip above
    // the visible frame (whose top is `visibleTop`), never below 0 nor above the screen.
    static double bandHeight(double statusBarThickness, double safeAreaTopInset, double screenTop,
                             double visibleTop, double screenHeight);
};

} // namespace velmora::presentation
