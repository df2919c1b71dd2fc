#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::live {

// The user's runtime folder, where the program's sockets live: $XDG_RUNTIME_DIR when it is an
// absolute path, otherwise a private folder of our own in the temporary folder. That one has a
// name anyone can guess, so it is made with mode 0700 and, when it exists already, used only
// while it is a real folder (not a link) owned by the user and closed to everyone else.
struct RuntimeFolder {
    RuntimeFolder() = delete;

    // The runtime folder for `user`; makes the private fallback in `temporaryRoot` when needed.
    // Throws SystemError when that cannot be made or is not safe (EPERM).
    static std::filesystem::path resolve(const std::optional<std::string>& xdgRuntimeDir,
                                         const std::filesystem::path& temporaryRoot, uid_t user);
    // The same from this process's environment ($TMPDIR, else /tmp) for the effective user.
    static std::filesystem::path resolve();

    // The name of the private fallback for `user`: "velmora-runtime-<uid>".
    static std::string fallbackName(uid_t user);
};

} // namespace velmora::live
