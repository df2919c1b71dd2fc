/*
 * Recounts from zero each frame: five touches, one resting and one ended, give 3 and leave the
 * earlier multi-contact time standing.
 */
#include "input/TouchActivity.h"

namespace velmora::input {

void TouchActivity::record(const RawGestureEvent& event) {
    int count = 0;
    for (const RawGestureTouch& touch : event.touches) {
        if (isTouching(touch.phase) && !touch.resting) {
            ++count;
        }
    }
    touchingCount = count;
    if (count > 3) {
        lastMultiContactTime = event.timestamp;
    }
}

} // namespace velmora::input
