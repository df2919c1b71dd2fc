/*
 * Derives the frame from position, anchor and size: position (60, 45), centred, 100 by 50 gives
 * origin (10, 20).
 */
#include "platform/ui/LayerState.h"

namespace velmora::ui {

base::Rect LayerState::frame() const {
    return base::Rect::make(position.x - anchorPoint.x * bounds.size.width,
                            position.y - anchorPoint.y * bounds.size.height, bounds.size.width,
                            bounds.size.height);
}

} // namespace velmora::ui
