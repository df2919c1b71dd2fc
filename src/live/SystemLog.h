#pragma once

#include <filesystem>
#include <string_view>

namespace velmora::live {

// The system log: syslog(3) at notice level when the local log socket exists, otherwise one
// line on standard error.
class SystemLog {
public:
    // A log that checks for `socketPath` (the syslog socket) on every write.
    explicit SystemLog(std::filesystem::path socketPath = "/dev/log");

    // Writes `line` as one entry.
    void write(std::string_view line) const;

private:
    std::filesystem::path socketPath_ = "/dev/log";
};

} // namespace velmora::live
