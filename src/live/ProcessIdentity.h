#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace velmora::live {

// One process as it was when first seen: its identifier together with its start time, so that
// a process that later gets the same recycled identifier is never taken for it.
class ProcessIdentity {
public:
    // The process `pid` as it is now, from `<procRoot>/<pid>/stat`; none when it does not
    // exist, has already exited (a zombie) or cannot be read.
    static std::optional<ProcessIdentity> read(std::int32_t pid,
                                               const std::filesystem::path& procRoot = "/proc");

    // True while the very process first seen still runs: same identifier, same start time, not
    // a zombie.
    bool isRunning() const;

    // The process identifier.
    std::int32_t pid() const { return pid_; }
    // The start time, in clock ticks after boot.
    std::uint64_t startTime() const { return startTime_; }

private:
    ProcessIdentity(std::int32_t pid, std::uint64_t startTime, std::filesystem::path procRoot);

    std::int32_t pid_ = 0;
    std::uint64_t startTime_ = 0;
    std::filesystem::path procRoot_ = "/proc";
};

} // namespace velmora::live
