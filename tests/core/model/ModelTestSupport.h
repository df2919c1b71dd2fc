#pragma once

#include "base/Json.h"
#include "base/Uuid.h"
#include "core/model/LauncherError.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace velmora::base {

// Failure messages name the decode error's kind.
inline void PrintTo(JsonDecodeError::Kind kind, std::ostream* out) {
    switch (kind) {
    case JsonDecodeError::Kind::syntax:
        *out << "syntax";
        return;
    case JsonDecodeError::Kind::keyNotFound:
        *out << "keyNotFound";
        return;
    case JsonDecodeError::Kind::typeMismatch:
        *out << "typeMismatch";
        return;
    case JsonDecodeError::Kind::dataCorrupted:
        *out << "dataCorrupted";
        return;
    }
}

} // namespace velmora::base

namespace velmora::core {

// Failure messages name the error by its case and payload.
inline void PrintTo(const LauncherError& error, std::ostream* out) {
    *out << error.diagnosticCode() << "(" << error.displayName() << ")";
}

} // namespace velmora::core

namespace velmora::core::testsupport {

// A fixed UUID whose last byte is `n`: "00000000-0000-0000-0000-0000000000NN".
inline base::Uuid uuid(std::uint8_t n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = n;
    return base::Uuid(bytes);
}

// The LauncherError `action` throws, or nothing when it returns.
inline std::optional<LauncherError> thrownLauncherError(const std::function<void()>& action) {
    try {
        action();
    } catch (const LauncherError& error) {
        return error;
    }
    return std::nullopt;
}

// The JsonDecodeError `action` throws; fails the test when it throws none.
template <typename Action> std::optional<base::JsonDecodeError> thrownDecodeError(Action&& action) {
    try {
        action();
    } catch (const base::JsonDecodeError& error) {
        return error;
    }
    ADD_FAILURE() << "no JsonDecodeError thrown";
    return std::nullopt;
}

} // namespace velmora::core::testsupport
