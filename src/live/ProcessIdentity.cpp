#include "live/ProcessIdentity.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::live {
namespace {

struct StatFields {
    char state = '?';
    std::uint64_t startTime = 0;
};

// Reads the state and the start time of `<procRoot>/<pid>/stat`. The command name, in
// parentheses, may itself hold blanks and parentheses, so the fields are counted after the
// last closing one: the state is field 3 and the start time field 22.
std::optional<StatFields> readStat(std::int32_t pid, const std::filesystem::path& procRoot) {
    if (pid <= 0) {
        return std::nullopt;
    }
    std::ifstream in(procRoot / std::to_string(pid) / "stat");
    if (!in) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream rest(text.substr(close + 1));
    std::vector<std::string> fields{std::istream_iterator<std::string>(rest),
                                    std::istream_iterator<std::string>()};
    constexpr std::size_t kStateIndex = 0;      // field 3
    constexpr std::size_t kStartTimeIndex = 19; // field 22
    if (fields.size() <= kStartTimeIndex || fields[kStateIndex].size() != 1) {
        return std::nullopt;
    }
    StatFields stat;
    stat.state = fields[kStateIndex].front();
    const std::string& start = fields[kStartTimeIndex];
    const auto [end, error] =
        std::from_chars(start.data(), start.data() + start.size(), stat.startTime);
    if (error != std::errc() || end != start.data() + start.size()) {
        return std::nullopt;
    }
    return stat;
}

bool hasExited(char state) {
    return state == 'Z' || state == 'X' || state == 'x';
}

} // namespace

ProcessIdentity::ProcessIdentity(std::int32_t pid, std::uint64_t startTime,
                                 std::filesystem::path procRoot)
    : pid_(pid), startTime_(startTime), procRoot_(std::move(procRoot)) {}

std::optional<ProcessIdentity> ProcessIdentity::read(std::int32_t pid,
                                                     const std::filesystem::path& procRoot) {
    const auto stat = readStat(pid, procRoot);
    if (!stat || hasExited(stat->state)) {
        return std::nullopt;
    }
    return ProcessIdentity(pid, stat->startTime, procRoot);
}

bool ProcessIdentity::isRunning() const {
    const auto stat = readStat(pid_, procRoot_);
    return stat && !hasExited(stat->state) && stat->startTime == startTime_;
}

} // namespace velmora::live
