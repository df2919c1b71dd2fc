#pragma once

#include <filesystem>
#include <optional>

namespace velmora::update {

// Where the running program is installed, and whether this account may replace it.
class UpdateLocation {
public:
    // True when the current user may write both the bundle folder `bundle` (lexically
    // normalised) and the folder that contains it (the access call with write permission).
    static bool isWritable(const std::filesystem::path& bundle);
    // The bundle folder of the program at `executable`: the nearest enclosing "<name>.app"
    // folder that holds it as "Contents/MacOS/<program>"; none for a program outside a bundle,
    // which is then never replaced by an update.
    static std::optional<std::filesystem::path> bundleOf(const std::filesystem::path& executable);
};

} // namespace velmora::update
