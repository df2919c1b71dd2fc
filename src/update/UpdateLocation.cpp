/*
 * Checks on paths that decide whether an installed bundle can be replaced. bundleOf() works on the
 * path text alone, while isWritable() also asks the system for permissions; neither resolves
 * symbolic links in the path it derives.
 */
#include "update/UpdateLocation.h"

#include <unistd.h>

namespace velmora::update {

bool UpdateLocation::isWritable(const std::filesystem::path& bundle) {
    std::filesystem::path normal = bundle.lexically_normal();
    if (normal.has_filename() == false && normal.has_parent_path()) {
        normal = normal.parent_path(); // "/x/Velmora.app/" names the same folder
    }
    const std::filesystem::path parent = normal.parent_path();
    // Replacing a folder changes entries in its parent, so both need write permission. A bare
    // relative "Velmora.app" has an empty parent and answers false.
    return !normal.empty() && !parent.empty() && ::access(normal.c_str(), W_OK) == 0 &&
           ::access(parent.c_str(), W_OK) == 0;
}

std::optional<std::filesystem::path>
UpdateLocation::bundleOf(const std::filesystem::path& executable) {
    const std::filesystem::path normal = executable.lexically_normal();
    if (!normal.is_absolute() || !normal.has_filename()) {
        return std::nullopt;
    }
    // "/Applications/Velmora.app/Contents/MacOS/velmora" climbs three levels: MacOS, Contents,
    // then the bundle "/Applications/Velmora.app".
    const std::filesystem::path macOS = normal.parent_path();
    const std::filesystem::path contents = macOS.parent_path();
    const std::filesystem::path bundle = contents.parent_path();
    if (macOS.filename() != "MacOS" || contents.filename() != "Contents" ||
        bundle.extension() != ".app" || bundle.stem().empty()) {
        return std::nullopt;
    }
    return bundle;
}

} // namespace velmora::update
