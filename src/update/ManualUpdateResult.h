#pragma once

#include <string>

namespace velmora::update {

// The answer of one manual check.
struct ManualUpdateResult {
    enum class Kind {
        upToDate,    // `text` is the running version: nothing newer
        updating,    // `text` is the newer version, being downloaded or ready
        unavailable, // `text` is a short reason: no answer
    };

    static ManualUpdateResult upToDate(std::string version) { return {Kind::upToDate, version}; }
    static ManualUpdateResult updating(std::string version) { return {Kind::updating, version}; }
    static ManualUpdateResult unavailable(std::string reason) {
        return {Kind::unavailable, reason};
    }

    // "upToDate(<version>)", "updating(<version>)" or "unavailable(<reason>)".
    std::string description() const;

    friend bool operator==(const ManualUpdateResult&, const ManualUpdateResult&) = default;

    Kind kind = Kind::unavailable;
    std::string text = {};
};

} // namespace velmora::update
