/*
 * Answers from the file system, afresh on each call, whether a touchpad can be read and which
 * group to join for it. Both answers look at the touchpads first and turn to all event devices
 * when there is none.
 */
#include "live/TouchpadPermissionProbe.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace velmora::live {
namespace {

// AT_EACCESS checks with the effective user and group, as opening the node does; without it the
// real ones would count.
bool isReadable(const std::filesystem::path& node) {
    return ::faccessat(AT_FDCWD, node.c_str(), R_OK, AT_EACCESS) == 0;
}

// The name of the group owning `node`; empty when it cannot be told.
std::string owningGroup(const std::filesystem::path& node) {
    struct stat status {};
    if (::stat(node.c_str(), &status) != 0) {
        return {};
    }
    const group* entry = ::getgrgid(status.st_gid);
    return entry != nullptr && entry->gr_name != nullptr ? entry->gr_name : "";
}

} // namespace

TouchpadPermissionProbe::TouchpadPermissionProbe(TouchpadDirectory directory)
    : directory_(std::move(directory)) {}

bool TouchpadPermissionProbe::isGranted() const {
    const auto touchpads = directory_.touchpadNodes();
    if (!touchpads.empty()) {
        // One readable touchpad is enough, even when others are refused.
        return std::any_of(touchpads.begin(), touchpads.end(), isReadable);
    }
    const auto nodes = directory_.eventNodes();
    return nodes.empty() || std::any_of(nodes.begin(), nodes.end(), isReadable);
}

std::string TouchpadPermissionProbe::requirement() const {
    const auto touchpads = directory_.touchpadNodes();
    const auto nodes = touchpads.empty() ? directory_.eventNodes() : touchpads;
    std::string group = nodes.empty() ? std::string() : owningGroup(nodes.front());
    // The root group, or a group that cannot be named, is replaced by "input" in the advice.
    if (group.empty() || group == "root") {
        group = "input";
    }
    return "Reading the touchpad needs read access to its device in " +
           directory_.deviceFolder().string() + ": add your user to the \"" + group +
           "\" group, then log in again.";
}

} // namespace velmora::live
