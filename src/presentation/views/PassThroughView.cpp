/*
 * The whole behaviour is one base-view flag, set at construction.
 */
#include "presentation/views/PassThroughView.h"

namespace velmora::presentation {

PassThroughView::PassThroughView(base::Rect frame) : View(frame, true) {
    setPassesHitsThrough(true);
}

} // namespace velmora::presentation
