#include "input/NullGestureInputProvider.h"

namespace velmora::input {

NullGestureInputProvider::NullGestureInputProvider(std::string reason)
    : readiness_(InputReadiness::unavailable(std::move(reason))) {}

void NullGestureInputProvider::start(SampleHandler) {
    ++startCount_;
}

} // namespace velmora::input
