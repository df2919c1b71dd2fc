#pragma once

#include "update/HostSystem.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace velmora::runtime {

// What the update wiring needs of the process besides the bundle's entries. The entry point
// gives the live values; tests their own.
struct UpdatePlatform {
    // The running program ("…/Velmora.app/Contents/MacOS/velmora"); the bundle folder around
    // it is what an update replaces. None, or a program outside a bundle: nothing to update.
    std::optional<std::filesystem::path> executable = std::nullopt;
    // Ends the run in order and then runs `executable`, the newly installed program, in place
    // of this process. Called on the main thread once the new version is in place; unset, the
    // new version runs from the next start.
    std::function<void(const std::filesystem::path& executable)> relaunch = {};
    // Decides which releases run on this machine.
    update::HostSystem system = update::HostSystem::current();
};

} // namespace velmora::runtime
