// What one five-contact trackpad frame costs the pinch recogniser: the classifier alone, and
// the whole adapter (touch activity, counters, the classifier and the sample hand-off), during
// an active session, where every frame yields a sample.
#include "base/Clock.h"
#include "input/FourContactClassifier.h"
#include "input/ManualPermissionProbe.h"
#include "input/SystemGestureAdapter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace velmora;

// Feeds synthetic pinch frames to the classifier directly, and to the whole adapter through the
// handler it registers with its tap. Each frame holds five moving contacts with ids 1 to 5, spaced
// 72 degrees apart on a circle around (0.5, 0.5). Both benchmarks open with a spread of 0.2 at
// time 0, then cycle through narrower spreads 8 ms apart, and report an error if the session or
// the samples did not hold up.
std::vector<input::TouchPoint> fiveFingers(double spread) {
    std::vector<input::TouchPoint> points;
    for (int i = 0; i < 5; ++i) {
        const double angle = 2 * std::numbers::pi * i / 5;
        points.push_back({i + 1, 0.5 + spread * std::cos(angle), 0.5 + spread * std::sin(angle),
                          false, input::TouchPhase::moved});
    }
    return points;
}

// The spread of frame `n` of an endless pinch past its activation.
double spreadOf(std::int64_t n) {
    // Cycles through 0.17, 0.15, 0.13 and 0.11, then starts over, staying below the opening 0.2
    // however long the run lasts.
    return 0.17 - 0.02 * static_cast<double>(n % 4);
}

void BM_ClassifierFrame(benchmark::State& state) {
    input::FourContactClassifier classifier;
    // The wide opening frame goes in before timing, so that the frames after it read as a pinch
    // inwards.
    classifier.process({"7", 0.0, fiveFingers(0.2), input::ContactFrame::Kind::contacts});
    std::vector<input::ContactFrame> frames;
    // One frame for each step of spreadOf's cycle, built ahead so that the timed loop allocates no
    // contact lists.
    for (std::int64_t i = 0; i < 4; ++i) {
        frames.push_back({"7", 0.0, fiveFingers(spreadOf(i)), input::ContactFrame::Kind::contacts});
    }
    // Starts at 1 so that the first timed frame, at 0.008, comes after the opening one at 0.0.
    std::int64_t n = 1;
    for (auto _ : state) {
        input::ContactFrame& frame = frames[static_cast<std::size_t>(n % 4)];
        // Only the time changes in a reused frame. The increment must follow the index above, so
        // that n = 5 picks frame 1 and stamps it 0.04.
        frame.timestamp = 0.008 * static_cast<double>(n++);
        benchmark::DoNotOptimize(classifier.process(frame));
    }
    if (!classifier.hasActiveSession()) {
        state.SkipWithError("the session did not stay active");
    }
}
BENCHMARK(BM_ClassifierFrame);

// A tap the benchmark feeds directly.
class DirectTap final : public input::GestureEventTapping {
public:
    // Keeps the frame handler for the benchmark to call and ignores the interruption handler, so
    // no interruption is ever reported.
    bool start(FrameHandler onEvent, InterruptionHandler) override {
        handler = std::move(onEvent);
        return true;
    }
    void stop() override { handler = {}; }
    FrameHandler handler;
};

// Uptime stands still, so time advances only through the events' own timestamps.
class FixedUptime final : public base::UptimeClock {
public:
    double now() const override { return 0; }
};

void BM_AdapterFrame(benchmark::State& state) {
    FixedUptime uptime;
    base::LiveWallClock wallClock;
    DirectTap* tap = nullptr;
    input::SystemGestureAdapter adapter({std::make_shared<input::ManualPermissionProbe>(),
                                         [&]() -> std::unique_ptr<input::GestureEventTapping> {
                                             auto made = std::make_unique<DirectTap>();
                                             // Ownership passes to the factory's caller, leaving a
                                             // plain pointer here. It is null until the factory
                                             // runs, which must have happened before the first
                                             // call to the handler below.
                                             tap = made.get();
                                             return made;
                                         }},
                                        uptime, wallClock);
    adapter.touchActivity = std::make_shared<input::TouchActivity>();
    std::int64_t samples = 0;
    adapter.start([&](const input::GestureSample&) { ++samples; });

    const auto rawFrame = [](double time, const std::vector<input::TouchPoint>& points) {
        input::RawGestureEvent event;
        event.timestamp = time;
        for (const auto& p : points) {
            event.touches.push_back({p.id, p.x, p.y, p.resting, p.phase, "1234567890123"});
        }
        return event;
    };
    tap->handler(rawFrame(0.0, fiveFingers(0.2)));
    std::int64_t n = 1;
    for (auto _ : state) {
        // Building the raw event allocates, so it is kept out of the measured time.
        state.PauseTiming();
        const input::RawGestureEvent frame =
            rawFrame(0.008 * static_cast<double>(n), fiveFingers(spreadOf(n)));
        ++n;
        state.ResumeTiming();
        tap->handler(frame);
    }
    // The opening frame may add a sample of its own, so the count may exceed the iterations but
    // must not fall short.
    if (samples < static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("frames did not all yield samples");
    }
}
BENCHMARK(BM_AdapterFrame);

} // namespace

BENCHMARK_MAIN();
