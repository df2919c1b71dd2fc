#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::input {

// The machine-readable record of one input milestone (a provider start or stop, a readiness
// change, a session end, a lifecycle event). Its JSON object has the fields as keys, in this
// order; an absent optional field leaves its key out.
struct InputDiagnosticsEntry {
    std::string timestamp; // ISO 8601
    std::string event;     // "providerStart", "readinessChanged", ...
    std::optional<std::string> bundleID = std::nullopt;
    std::int32_t pid = 0;
    std::string executableSHA256;
    std::string osVersion;
    std::string arch = "x86_64";
    std::string provider;
    std::string permissionListenEventAccess;
    std::string tapStatus;
    std::string readiness;
    std::int64_t eventCount = 0;
    std::int64_t contactFrameCount = 0;
    std::int64_t fourContactFrameCount = 0;
    std::int64_t recognizedSessionCount = 0;
    std::vector<std::int32_t> conflictingLauncherClaimants = {};
    bool plannedContact = false;
    std::string debugDylibSHA256;
    std::optional<std::string> samplingStart = std::nullopt; // ISO 8601
    std::optional<std::string> samplingEnd = std::nullopt;   // ISO 8601
    std::vector<std::string> deviceIDs = {};
    std::optional<std::int64_t> enumeratedDeviceCount = std::nullopt;
    std::optional<bool> reduceMotionSystemValue = std::nullopt;
    std::optional<std::string> note = std::nullopt;

    // The record as one line of compact JSON (quotes, backslashes and control characters
    // escaped, "/" as it is); nothing when a text is not valid UTF-8.
    std::optional<std::string> json() const;

    friend bool operator==(const InputDiagnosticsEntry&, const InputDiagnosticsEntry&) = default;
};

} // namespace velmora::input
