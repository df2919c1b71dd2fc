#pragma once

#include <cstdint>
#include <string>

namespace velmora::shell {

// What the update service is doing, as the settings panel reports it. The order of the kinds is
// the update service's own (everything from `upToDate` on is at rest). Two values are equal when
// kind, version and byte count are.
struct UpdateActivity {
    enum class Kind {
        downloading, // `version`, `bytes` expected (0 when unknown)
        preparing,   // `version`: downloaded, being verified and unpacked
        ready,       // `version`: waits for the launcher to be hidden and idle
        upToDate,    // `version`: the last manual check found nothing newer than this
        updated,     // `version`: this process is the freshly installed version
        idle,
        checking,    // a manual check is running
        unavailable, // the last check or download failed or could not run
    };

    static UpdateActivity downloading(std::string version, std::uint64_t bytes) {
        return {Kind::downloading, std::move(version), bytes};
    }
    static UpdateActivity preparing(std::string version) {
        return {Kind::preparing, std::move(version)};
    }
    static UpdateActivity ready(std::string version) { return {Kind::ready, std::move(version)}; }
    static UpdateActivity upToDate(std::string version) {
        return {Kind::upToDate, std::move(version)};
    }
    static UpdateActivity updated(std::string version) {
        return {Kind::updated, std::move(version)};
    }
    static UpdateActivity idle() { return {}; }
    static UpdateActivity checking() { return {Kind::checking}; }
    static UpdateActivity unavailable() { return {Kind::unavailable}; }

    friend bool operator==(const UpdateActivity&, const UpdateActivity&) = default;

    Kind kind = Kind::idle;
    std::string version = {}; // the kinds that carry one
    std::uint64_t bytes = 0;  // downloading only
};

} // namespace velmora::shell
