/*
 * Applies a step all or nothing: a result outside the range, or any step while disabled, leaves
 * the value alone and skips the callback.
 */
#include "platform/ui/MenuStepper.h"

namespace velmora::ui {

MenuStepper::MenuStepper(std::string title, std::int64_t value, std::int64_t minimum,
                         std::int64_t maximum, bool enabled, std::string identifier,
                         std::function<void(std::int64_t)> onChange)
    : title_(std::move(title)), value_(value), minimum_(minimum), maximum_(maximum),
      enabled_(enabled), identifier_(std::move(identifier)), onChange_(std::move(onChange)) {}

void MenuStepper::step(std::int64_t delta) {
    const std::int64_t candidate = value_ + delta;
    if (!enabled_ || candidate < minimum_ || candidate > maximum_) {
        return;
    }
    // Stored before the callback runs, so a callback that reads value() sees the new number.
    value_ = candidate;
    if (onChange_) {
        onChange_(value_);
    }
}

} // namespace velmora::ui
