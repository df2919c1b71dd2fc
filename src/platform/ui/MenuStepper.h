#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmora::ui {

// The state of a stepper row inside a menu: a title, a whole number within a closed range, and
// minus and plus steps that change it by one while the menu stays open. It keeps its own value
// between steps, so several clicks step from the value shown. Main thread.
class MenuStepper {
public:
    // A row titled `title` at `value` within `minimum` to `maximum`, whose steps call
    // `onChange` with the new value; `identifier` names the row for accessibility, and its
    // parts by the suffixes ".minus", ".plus" and ".value".
    MenuStepper(std::string title, std::int64_t value, std::int64_t minimum, std::int64_t maximum,
                bool enabled, std::string identifier, std::function<void(std::int64_t)> onChange);
    MenuStepper(const MenuStepper&) = delete;
    MenuStepper& operator=(const MenuStepper&) = delete;

    const std::string& title() const { return title_; }
    std::int64_t value() const { return value_; }
    std::int64_t minimum() const { return minimum_; }
    std::int64_t maximum() const { return maximum_; }
    bool isEnabled() const { return enabled_; }
    const std::string& identifier() const { return identifier_; }

    // Whether the minus step is offered: enabled and above the minimum.
    bool canDecrement() const { return enabled_ && value_ > minimum_; }
    // Whether the plus step is offered: enabled and below the maximum.
    bool canIncrement() const { return enabled_ && value_ < maximum_; }
    // Steps down by one and reports the new value; nothing outside the range or when disabled.
    void decrement() { step(-1); }
    // Steps up by one and reports the new value; nothing outside the range or when disabled.
    void increment() { step(+1); }

private:
    void step(std::int64_t delta);

    std::string title_;
    std::int64_t value_ = 0;
    std::int64_t minimum_ = 0;
    std::int64_t maximum_ = 0;
    bool enabled_ = true;
    std::string identifier_;
    std::function<void(std::int64_t)> onChange_;
};

} // namespace velmora::ui
