#pragma once

#include "base/Geometry.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/ScrollEvent.h"
#include "presentation/scene/ScrollPagingReducer.h"

#include <string_view>

namespace velmora::presentation {

// Writes what the input handling decided about each press, drag step, release and scroll to
// the tracking evidence. Evidence is not recorded in this build, so every note does nothing.
// Main thread.
class PointerEvidence {
public:
    PointerEvidence() = default;
    PointerEvidence(const PointerEvidence&) = delete;
    PointerEvidence& operator=(const PointerEvidence&) = delete;

    // One pointer line: the event at `point` (grid view coordinates), its `type` ("down",
    // "rightDown", "dragged", "up") and the `decision`.
    void notePointer(const ui::MouseEvent& event, base::Point point, std::string_view type,
                     std::string_view decision);
    // One scroll line: the event, its phase as the paging reads it, whether it coasts, and the
    // `decision`.
    void noteScroll(const ui::ScrollEvent& event, ScrollPagingReducer::ScrollEvent::Phase phase,
                    bool isMomentum, std::string_view decision);
};

} // namespace velmora::presentation
