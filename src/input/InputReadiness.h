#pragma once

#include <string>

namespace velmora::input {

// What a gesture provider (or the takeover) can observe right now. Two values are equal when
// their case and their text are equal.
class InputReadiness {
public:
    enum class Kind { unavailable, verified, permissionRequired, observing };

    // Nothing is observed; `reason` is a short English text saying why.
    static InputReadiness unavailable(std::string reason);
    // Contact frames have arrived from the device `deviceID`.
    static InputReadiness verified(std::string deviceID);
    // The permission to observe trackpad contacts is missing.
    static InputReadiness permissionRequired();
    // Started and waiting for a first contact frame.
    static InputReadiness observing();

    Kind kind() const { return kind_; }
    // The reason of `unavailable`; empty for the other cases.
    const std::string& reason() const;
    // The device of `verified`; empty for the other cases.
    const std::string& deviceID() const;

    friend bool operator==(const InputReadiness&, const InputReadiness&) = default;

private:
    InputReadiness(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_ = Kind::unavailable;
    std::string text_ = {}; // the reason or the device, by case
};

} // namespace velmora::input
