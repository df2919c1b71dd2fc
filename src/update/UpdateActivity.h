#pragma once

#include <cstdint>
#include <string>

namespace velmora::update {

// The update service's published state. The order of the kinds is part of the data: some rules
// compare positions (everything from `upToDate` on is "at rest").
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

    static UpdateActivity downloading(std::string version, std::uint64_t bytes);
    static UpdateActivity preparing(std::string version);
    static UpdateActivity ready(std::string version);
    static UpdateActivity upToDate(std::string version);
    static UpdateActivity updated(std::string version);
    static UpdateActivity idle() { return {}; }
    static UpdateActivity checking() { return {Kind::checking}; }
    static UpdateActivity unavailable() { return {Kind::unavailable}; }

    // The kind's position in the order above.
    int position() const { return static_cast<int>(kind); }
    // The plain description: the case name, then its labelled values in parentheses, texts
    // quoted ("downloading(version: \"2.0\", bytes: 10)", "idle").
    std::string description() const;

    friend bool operator==(const UpdateActivity&, const UpdateActivity&) = default;

    Kind kind = Kind::idle;
    std::string version = {}; // the kinds that carry one
    std::uint64_t bytes = 0;  // downloading only
};

} // namespace velmora::update
