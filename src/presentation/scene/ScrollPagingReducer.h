#pragma once

#include <optional>

namespace velmora::presentation {

// Sums the deltas of one scroll gesture and decides at most one page turn for it: the first time
// the horizontal sum dominates and reaches the threshold. After that the gesture only sums until
// it ends, even if the sum comes back through zero.
class ScrollPagingReducer {
public:
    // One scroll event as the reducer reads it.
    struct ScrollEvent {
        enum class Phase { none, began, changed, ended, cancelled };

        Phase phase = Phase::none;
        double deltaX = 0;
        double deltaY = 0;
        bool isMomentum = false;

        friend bool operator==(const ScrollEvent&, const ScrollEvent&) = default;
    };

    // The reducer after an event, and the page turn it decided, if any.
    struct Step;

    // A reducer with the usual threshold.
    ScrollPagingReducer() = default;
    // A reducer that turns once the horizontal sum reaches `threshold` points.
    explicit ScrollPagingReducer(double threshold) : threshold_(threshold) {}

    // Feeds one event: +1 or −1 when it decides a turn. Momentum events and deltas that are not
    // finite change nothing.
    [[nodiscard]] Step handle(const ScrollEvent& event) const;

    // The horizontal sum that turns a page.
    double threshold() const { return threshold_; }

    friend bool operator==(const ScrollPagingReducer&, const ScrollPagingReducer&) = default;

private:
    double threshold_ = 120;
    double accumulatedX_ = 0;
    double accumulatedY_ = 0;
    bool armed_ = false; // the gesture is under way and undecided
    // A turn was decided in this gesture; only the gesture's end or a new one clears it.
    bool decided_ = false;
};

struct ScrollPagingReducer::Step {
    ScrollPagingReducer reducer;
    std::optional<int> turn = std::nullopt; // +1 for the next page, −1 for the previous

    friend bool operator==(const Step&, const Step&) = default;
};

} // namespace velmora::presentation
