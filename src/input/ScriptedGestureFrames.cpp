#include "input/ScriptedGestureFrames.h"

namespace velmora::input {

class ScriptedGestureFrames::Tap final : public GestureEventTapping {
public:
    explicit Tap(std::weak_ptr<ScriptedGestureFrames> script) : script_(std::move(script)) {}
    ~Tap() override { stop(); }

    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

    bool start(FrameHandler onEvent, InterruptionHandler onInterruption) override {
        const auto script = script_.lock();
        if (script == nullptr || script->failsToStart) {
            return false;
        }
        ++script->startCount_;
        script->handlers_ = std::make_shared<const Handlers>(
            Handlers{std::move(onEvent), std::move(onInterruption)});
        script->startedTap_ = this;
        return true;
    }

    void stop() override {
        const auto script = script_.lock();
        if (script == nullptr || script->startedTap_ != this) {
            return;
        }
        ++script->stopCount_;
        script->handlers_.reset();
        script->startedTap_ = nullptr;
    }

private:
    std::weak_ptr<ScriptedGestureFrames> script_;
};

std::shared_ptr<ScriptedGestureFrames> ScriptedGestureFrames::make(std::vector<Step> steps) {
    return std::shared_ptr<ScriptedGestureFrames>(new ScriptedGestureFrames(std::move(steps)));
}

ScriptedGestureFrames::ScriptedGestureFrames(std::vector<Step> steps)
    : steps_(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end())) {}

std::unique_ptr<GestureEventTapping> ScriptedGestureFrames::makeTap() {
    return std::make_unique<Tap>(weak_from_this());
}

void ScriptedGestureFrames::append(Step step) {
    steps_.push_back(std::move(step));
}

bool ScriptedGestureFrames::replayNext() {
    if (handlers_ == nullptr || steps_.empty()) {
        return false;
    }
    // Held for the delivery: the receiver may stop or destroy the tap meanwhile.
    const std::shared_ptr<const Handlers> handlers = handlers_;
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    if (const auto* frame = std::get_if<RawGestureEvent>(&step)) {
        if (handlers->onEvent) {
            handlers->onEvent(*frame);
        }
    } else if (handlers->onInterruption) {
        handlers->onInterruption();
    }
    return true;
}

std::size_t ScriptedGestureFrames::replayAll() {
    std::size_t count = 0;
    while (replayNext()) {
        ++count;
    }
    return count;
}

} // namespace velmora::input
