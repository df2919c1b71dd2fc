#pragma once

#include "input/InputReadiness.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::input {

// Describes the build, the machine and the input state in fixed texts for the input
// diagnostics: the version summary, readiness descriptions, the count of multitouch devices
// and the digests of the executable and of a debug image. The runtime makes one per run.
// The digests are computed once, on first use from any thread, and shared afterwards.
class InputDiagnostics {
public:
    // What the application's bundle says of itself; an absent value prints as "?".
    struct BundleValues {
        std::optional<std::string> shortVersion = std::nullopt;   // CFBundleShortVersionString
        std::optional<std::string> bundleVersion = std::nullopt;  // CFBundleVersion
        std::optional<std::string> executableName = std::nullopt; // CFBundleExecutable
    };

    // What the system says.
    struct Environment {
        BundleValues bundle = {};
        std::optional<std::filesystem::path> executablePath = std::nullopt;
        std::string osVersion = {};
        std::string hardwareModel = {};
        // The files of the images loaded in the process, in load order.
        std::function<std::vector<std::string>()> loadedImagePaths = {};
        // The multitouch devices present; nothing when they cannot be counted.
        std::function<std::optional<std::int64_t>()> countMultitouchDevices = {};
    };

    // The processor architecture the records name.
    static constexpr std::string_view arch = "x86_64";

    explicit InputDiagnostics(Environment environment);

    InputDiagnostics(const InputDiagnostics&) = delete;
    InputDiagnostics& operator=(const InputDiagnostics&) = delete;

    // "unavailable(reason)", "verified(deviceID:42)", "permissionRequired", "observing".
    static std::string describe(const InputReadiness& readiness);

    // "version=1.2 build=34 os=... model=... arch=x86_64".
    std::string versionSummary() const;
    // The multitouch devices present, or nothing when they cannot be counted.
    std::optional<std::int64_t> enumeratedMultitouchDevices() const;
    // The executable's SHA-256 in lowercase hexadecimal, or "unknown".
    const std::string& executableSHA256() const;
    // The SHA-256 of the first loaded debug image ("/<executable>.debug.dylib") that can be
    // read, or "notApplicable".
    const std::string& debugDylibSHA256() const;
    // The operating-system version text.
    const std::string& osVersion() const { return environment_.osVersion; }

private:
    Environment environment_;
    mutable std::once_flag executableOnce_;
    mutable std::string executableSHA256_ = {};
    mutable std::once_flag debugImageOnce_;
    mutable std::string debugDylibSHA256_ = {};
};

} // namespace velmora::input
