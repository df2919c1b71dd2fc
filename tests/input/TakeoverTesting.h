#pragma once

#include "input/DockGestureFields.h"
#include "input/KeyFields.h"
#include "input/SystemExposeContextProbing.h"
#include "input/TakeoverEventTapping.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::input::testing {

// The system's side of a takeover tap, kept by the test: whether a tap runs, and a way to send
// it events and disablings as the system would.
struct TakeoverTapScript {
    bool refusesStart = false;
    int startCount = 0;
    int stopCount = 0;
    TakeoverEventTapping::Handler handler = {};
    TakeoverEventTapping::DisabledHandler onDisabled = {};

    bool isRunning() const { return static_cast<bool>(handler); }
    // The verdict of the running tap's handler, or nothing without one.
    std::optional<TakeoverVerdict> send(const TakeoverEvent& event) {
        if (!handler) {
            return std::nullopt;
        }
        const auto copy = handler; // the handler may stop the tap
        return copy(event);
    }
    void disable(const std::string& reason) {
        if (onDisabled) {
            const auto copy = onDisabled;
            copy(reason);
        }
    }
};

// A tap over a script.
class ScriptedTakeoverTap final : public TakeoverEventTapping {
public:
    explicit ScriptedTakeoverTap(std::shared_ptr<TakeoverTapScript> script)
        : script_(std::move(script)) {}
    ~ScriptedTakeoverTap() override {
        if (running_) {
            stop();
        }
    }

    bool start(Handler handler, DisabledHandler onDisabled) override {
        ++script_->startCount;
        if (script_->refusesStart) {
            return false;
        }
        running_ = true;
        script_->handler = std::move(handler);
        script_->onDisabled = std::move(onDisabled);
        return true;
    }
    void stop() override {
        ++script_->stopCount;
        running_ = false;
        script_->handler = {};
        script_->onDisabled = {};
    }

private:
    std::shared_ptr<TakeoverTapScript> script_;
    bool running_ = false;
};

// An exposé probe that answers what the test says and counts its calls.
class FixedExposeProbe final : public SystemExposeContextProbing {
public:
    SystemExposeContext classify(double deadline) override {
        deadlines.push_back(deadline);
        return answer;
    }
    SystemExposeContext answer = SystemExposeContext::normal;
    std::vector<double> deadlines = {};
};

// A key-down.
inline KeyFields key(std::int64_t code, std::uint64_t flags = 0, bool autorepeat = false) {
    return KeyFields{code, flags, autorepeat};
}

// One step of the system's pinch family (momentum phase 8).
inline DockGestureFields pinchStep(std::uint64_t phase, double progress, std::int64_t sign = 1,
                                   std::uint64_t momentum = 8) {
    DockGestureFields fields;
    fields.progress = progress;
    fields.signBit = sign;
    fields.phaseRaw = phase;
    fields.momentumPhaseRaw = momentum;
    return fields;
}

} // namespace velmora::input::testing
