#pragma once

#include "base/Geometry.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/ScrollEvent.h"
#include "presentation/scene/ScrollPagingReducer.h"

#include <optional>
#include <string_view>

namespace velmora::presentation {

class TrackingEvidenceLog;

// Writes what the input handling decided about each press, drag step, release and scroll to
// the tracking evidence, one line each; without an evidence log every note does nothing.
// Main thread.
class PointerEvidence {
public:
    PointerEvidence() = default;
    PointerEvidence(const PointerEvidence&) = delete;
    PointerEvidence& operator=(const PointerEvidence&) = delete;

    // The log written to; null turns the notes off. Not owned; it outlives its use here.
    void setLog(TrackingEvidenceLog* log) { log_ = log; }
    TrackingEvidenceLog* log() const { return log_; }

    // One pointer line: the event at `point` (grid view coordinates), its `type` ("down",
    // "rightDown", "dragged", "up"), the `decision` and the trackpad's `touching` contacts
    // (none without a trackpad record).
    void notePointer(const ui::MouseEvent& event, base::Point point, std::string_view type,
                     std::string_view decision, std::optional<int> touching);
    // One scroll line: the event, its phase as the paging reads it, whether it coasts, and the
    // `decision`.
    void noteScroll(const ui::ScrollEvent& event, ScrollPagingReducer::ScrollEvent::Phase phase,
                    bool isMomentum, std::string_view decision);

private:
    TrackingEvidenceLog* log_ = nullptr; // not owned
};

} // namespace velmora::presentation
