/*
 * Collects display link timestamps for about a second and hands the gaps between them to the log.
 * A sample starts in sample, grows in tick and ends in drop, which also destroys the link that
 * drives it. Whether sample_ holds a value is the one sign that a sample runs.
 */
#include "presentation/launcher/FrameSampler.h"

#include "platform/ui/Animator.h"
#include "platform/ui/DisplayLink.h"
#include "presentation/launcher/TrackingEvidenceLog.h"

#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kSampleLength = 1;

} // namespace

FrameSampler::FrameSampler() = default;

FrameSampler::~FrameSampler() {
    drop();
}

std::optional<std::string> FrameSampler::label() const {
    return sample_ ? std::optional(sample_->label) : std::nullopt;
}

void FrameSampler::sample(const std::string& label, bool inWindow) {
    const ui::Animator* animator = ui::Animator::current();
    if (log_ == nullptr || !inWindow || animator == nullptr) {
        return;
    }
    if (sample_) {
        if (animator->now() - sample_->startedAt <= staleAfter) {
            return;
        }
        drop(); // its frames stopped coming
    }
    // The link is the sample's own: it goes, stopped, with the sample.
    auto link = std::make_unique<ui::DisplayLink>(
        [this](ui::DisplayLink& frame) { tick(frame.timestamp()); });
    // The reference stays good after the move, which passes on the pointer and not the link.
    // Starting comes last so that a tick finds sample_ set.
    ui::DisplayLink& started = *link;
    sample_ = Sample{label, std::move(link), animator->now()};
    started.start();
}

void FrameSampler::tick(double timestamp) {
    if (!sample_) {
        return;
    }
    std::vector<double>& stamps = sample_->stamps;
    stamps.push_back(timestamp);
    const double span = timestamp - stamps.front();
    if (span < kSampleLength) {
        return;
    }
    // Stamps from 10.0 to 11.0 are reported; a stamp at 12.0 that follows one at 10.5 makes the
    // span 2.0 and drops the sample.
    if (span > staleAfter) {
        drop();
        return;
    }
    std::vector<double> intervals;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        intervals.push_back(stamps[i] - stamps[i - 1]);
    }
    // Copied out, like the intervals, because drop destroys the sample that stamps refers to.
    const std::string label = sample_->label;
    drop();
    if (log_ != nullptr) {
        log_->frames(label, timestamp, std::move(intervals));
    }
}

void FrameSampler::drop() {
    // A link may go from inside its own callback: it touches nothing of itself afterwards.
    sample_ = std::nullopt;
}

} // namespace velmora::presentation
