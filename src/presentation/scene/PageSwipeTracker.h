#pragma once

#include "presentation/scene/ScrollPagingReducer.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace velmora::presentation {

// Follows a two-finger horizontal swipe over a row of pages: decides whether the gesture is
// horizontal, says where the page strip should follow the fingers (resisting at the first and
// last page) and, when the fingers lift, whether to turn, from travel and release velocity.
class PageSwipeTracker {
public:
    using Phase = ScrollPagingReducer::ScrollEvent::Phase;

    // Distances in points, velocities in points per second, times in seconds.
    struct Tuning {
        double axisSlop = 6.0;            // summed travel before the axis is decided
        double turnFraction = 0.5;        // of the page width, turns the page on release
        double flickVelocity = 350.0;     // release velocity toward the turn that turns the page
        double flickMinimumTravel = 16.0; // least travel for a flick to count
        double velocityWindow = 0.08;     // history used for the release velocity
        double edgeResistance = 0.3;      // factor on travel toward a side with no page

        friend bool operator==(const Tuning&, const Tuning&) = default;
    };

    // What the caller must do.
    class Output {
    public:
        // Place the page strip at `offset` (positive shows the previous page).
        struct Moved {
            double offset = 0;

            friend bool operator==(const Moved&, const Moved&) = default;
        };
        // The gesture ended: slide `by` pages (−1, 0 or +1; 0 slides back) from `fromOffset`.
        struct Turn {
            int by = 0;
            double fromOffset = 0;

            friend bool operator==(const Turn&, const Turn&) = default;
        };
        // Nothing to do.
        struct None {
            friend bool operator==(const None&, const None&) = default;
        };
        // The gesture has just been recognised as a horizontal swipe.
        struct Began {
            friend bool operator==(const Began&, const Began&) = default;
        };

        using Case = std::variant<Moved, Turn, None, Began>;

        // Wraps one case.
        Output(Case value) : value_(value) {}

        // The case factories, in the order of the cases.
        static Output moved(double offset);
        static Output turn(int by, double fromOffset);
        static Output none();
        static Output began();

        // The case and its payload.
        const Case& value() const { return value_; }

        friend bool operator==(const Output&, const Output&) = default;

    private:
        Case value_ = None{};
    };

    // The tracker after an event, and what the caller must do.
    struct Step;

    // A tracker with the usual tuning.
    PageSwipeTracker() = default;
    // A tracker with `tuning`.
    explicit PageSwipeTracker(Tuning tuning) : tuning_(tuning) {}

    // Feeds one scroll event of the gesture over page `page` of `pageCount`, the paged area being
    // `width` points wide. The caller leaves out momentum events; deltas that are not finite
    // change nothing.
    [[nodiscard]] Step handle(Phase phase, double deltaX, double deltaY, double time,
                              std::int64_t page, std::int64_t pageCount, double width) const;

    // The tuning the tracker decides with.
    const Tuning& tuning() const { return tuning_; }
    // Whether no gesture is under way (none began, or the last one ended).
    bool isIdle() const { return std::holds_alternative<Idle>(state_); }

    friend bool operator==(const PageSwipeTracker&, const PageSwipeTracker&) = default;

private:
    struct Undecided {
        double dx = 0;
        double dy = 0;

        friend bool operator==(const Undecided&, const Undecided&) = default;
    };
    struct Tracking {
        double raw = 0; // summed horizontal travel

        friend bool operator==(const Tracking&, const Tracking&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    // Decided to be vertical: ignored until it ends.
    struct Ignored {
        friend bool operator==(const Ignored&, const Ignored&) = default;
    };
    using State = std::variant<Undecided, Tracking, Idle, Ignored>;

    struct Sample {
        double time = 0;
        double offset = 0;

        friend bool operator==(const Sample&, const Sample&) = default;
    };

    // The steps of handle, applied to this copy.
    Output apply(Phase phase, double deltaX, double deltaY, double time, std::int64_t page,
                 std::int64_t pageCount, double width);
    Output begin(double deltaX, double deltaY, double time, std::int64_t page,
                 std::int64_t pageCount, double width);
    Output end(bool cancelled, double time);
    Output decide(double time);
    void record(double time, double offset);
    // The strip offset for raw travel: resisted toward a missing page, never past a page.
    double resistedOffset(double raw) const;
    double releaseVelocity(double time) const;
    int releaseTurn(double offset, double time) const;

    Tuning tuning_ = {};
    State state_ = Idle{};
    double pageWidth_ = 1.0;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    std::vector<Sample> samples_; // recent offsets for the release velocity, oldest first
};

struct PageSwipeTracker::Step {
    PageSwipeTracker tracker;
    Output output = Output::none();

    friend bool operator==(const Step&, const Step&) = default;
};

} // namespace velmora::presentation
