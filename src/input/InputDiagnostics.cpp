/*
 * Turns build, machine and readiness values into diagnostic texts and computes file digests on
 * demand. The inputs come from the environment given at construction. Each digest has its own
 * once-flag and mutable string, so the const getters can fill it on first use and then return a
 * reference to the same text.
 */
#include "input/InputDiagnostics.h"

#include "input/FileDigest.h"

namespace velmora::input {
namespace {

std::string orQuestionMark(const std::optional<std::string>& value) {
    return value.value_or("?");
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap around and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

InputDiagnostics::InputDiagnostics(Environment environment)
    : environment_(std::move(environment)) {}

std::string InputDiagnostics::describe(const InputReadiness& readiness) {
    switch (readiness.kind()) {
    case InputReadiness::Kind::unavailable:
        return "unavailable(" + readiness.reason() + ")";
    case InputReadiness::Kind::verified:
        return "verified(deviceID:" + readiness.deviceID() + ")";
    case InputReadiness::Kind::permissionRequired:
        return "permissionRequired";
    case InputReadiness::Kind::observing:
        return "observing";
    }
    return {};
}

std::string InputDiagnostics::versionSummary() const {
    // Only the bundle values fall back to a question mark; an empty system version or model leaves
    // nothing after its equals sign.
    return "version=" + orQuestionMark(environment_.bundle.shortVersion) +
           " build=" + orQuestionMark(environment_.bundle.bundleVersion) +
           " os=" + environment_.osVersion + " model=" + environment_.hardwareModel +
           " arch=" + std::string(arch);
}

std::optional<std::int64_t> InputDiagnostics::enumeratedMultitouchDevices() const {
    return environment_.countMultitouchDevices ? environment_.countMultitouchDevices()
                                               : std::nullopt;
}

const std::string& InputDiagnostics::executableSHA256() const {
    // Concurrent first callers wait here until the string is stored. A failed read is kept as
    // well: "unknown" stays for the life of the object.
    std::call_once(executableOnce_, [this] {
        const auto digest =
            environment_.executablePath ? sha256OfFile(*environment_.executablePath) : std::nullopt;
        executableSHA256_ = digest.value_or("unknown");
    });
    return executableSHA256_;
}

const std::string& InputDiagnostics::debugDylibSHA256() const {
    std::call_once(debugImageOnce_, [this] {
        // The leading slash makes the whole file name match: for Velmora, /a/Velmora.debug.dylib
        // fits and /a/MyVelmora.debug.dylib does not.
        const std::string suffix =
            "/" + environment_.bundle.executableName.value_or("Velmora") + ".debug.dylib";
        // Set before the search, so every way out without a digest leaves this text.
        debugDylibSHA256_ = "notApplicable";
        if (!environment_.loadedImagePaths) {
            return;
        }
        for (const std::string& image : environment_.loadedImagePaths()) {
            if (!endsWith(image, suffix)) {
                continue;
            }
            // A matching image that cannot be read does not end the search; the next match is
            // tried.
            if (const auto digest = sha256OfFile(image)) {
                debugDylibSHA256_ = *digest;
                return;
            }
        }
    });
    return debugDylibSHA256_;
}

} // namespace velmora::input
