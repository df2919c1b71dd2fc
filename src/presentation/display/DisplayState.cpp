/*
 * Reads one progress number out of whichever state is held; while tracking it may lie outside 0 to
 * 1.
 */
#include "presentation/display/DisplayState.h"

namespace velmora::presentation {

double DisplayState::progress() const {
    if (const auto* state = tracking()) {
        return state->progress;
    }
    if (const auto* state = settling()) {
        return state->progress;
    }
    return isVisible() ? 1.0 : 0.0;
}

} // namespace velmora::presentation
