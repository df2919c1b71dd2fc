#include "presentation/launcher/PointerEvidence.h"

#include "base/Json.h"
#include "presentation/launcher/TrackingEvidenceLog.h"

#include <cmath>
#include <cstdint>

namespace velmora::presentation {
namespace {

// A coordinate or delta to the nearest whole number, halves away from zero (12.5 is 13,
// −0.5 is −1); null when it is not a number.
base::Json whole(double value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    return static_cast<std::int64_t>(std::round(value));
}

const char* phaseName(ScrollPagingReducer::ScrollEvent::Phase phase) {
    using Phase = ScrollPagingReducer::ScrollEvent::Phase;
    switch (phase) {
    case Phase::began:
        return "began";
    case Phase::changed:
        return "changed";
    case Phase::ended:
        return "ended";
    case Phase::cancelled:
        return "cancelled";
    case Phase::none:
        return "none";
    }
    return "none";
}

} // namespace

void PointerEvidence::notePointer(const ui::MouseEvent& event, base::Point point,
                                  std::string_view type, std::string_view decision,
                                  std::optional<int> touching) {
    if (log_ == nullptr) {
        return;
    }
    base::Json line = base::Json::object();
    line["clickCount"] = type == "dragged" ? 0 : event.clickCount;
    line["decision"] = decision;
    line["kind"] = "pointer";
    line["subtype"] = 0; // the events of this platform carry no subtype: a plain mouse event
    line["t"] = event.timestamp;
    line["touching"] = touching.value_or(-1);
    line["type"] = type;
    line["x"] = whole(point.x);
    line["y"] = whole(point.y);
    log_->writeLine(line);
}

void PointerEvidence::noteScroll(const ui::ScrollEvent& event,
                                 ScrollPagingReducer::ScrollEvent::Phase phase, bool isMomentum,
                                 std::string_view decision) {
    if (log_ == nullptr) {
        return;
    }
    base::Json line = base::Json::object();
    line["decision"] = decision;
    line["dx"] = whole(event.scrollingDeltaX);
    line["dy"] = whole(event.scrollingDeltaY);
    line["inverted"] = false; // the deltas arrive as the device gives them
    line["kind"] = "scroll";
    line["momentum"] = isMomentum;
    line["phase"] = phaseName(phase);
    line["t"] = event.timestamp;
    log_->writeLine(line);
}

} // namespace velmora::presentation
