#pragma once

#include "base/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::live {

// The user's folders as the XDG base-directory and user-directory conventions name them.
struct XdgDirectories {
    XdgDirectories() = delete;

    // What the environment says; a relative path counts as unset everywhere.
    struct Environment {
        // This process's HOME (else the user database's home), XDG_CONFIG_HOME, XDG_DATA_HOME.
        static Environment ofThisProcess();

        std::optional<std::string> home = std::nullopt;
        std::optional<std::string> xdgConfigHome = std::nullopt;
        std::optional<std::string> xdgDataHome = std::nullopt;
    };

    // The file in the configuration folder that names the user's folders.
    static constexpr std::string_view userDirsFileName = "user-dirs.dirs";

    // $XDG_CONFIG_HOME, else ~/.config; nothing without an absolute home.
    static std::optional<std::filesystem::path> configHome(const Environment& environment);
    // $XDG_DATA_HOME, else ~/.local/share; nothing without an absolute home.
    static std::optional<std::filesystem::path> dataHome(const Environment& environment);
    // The download folder: the XDG_DOWNLOAD_DIR line of user-dirs.dirs in the configuration
    // folder, else ~/Downloads. Nothing when that is not an existing folder (links followed)
    // or is the home itself, which the convention uses to switch a folder off.
    static std::optional<std::filesystem::path> downloadFolder(const Environment& environment,
                                                               const base::FileSystem& files);
    // The folder of the user-dirs.dirs line `name` in `fileText`: its double-quoted value,
    // "$HOME/..." or absolute, with the shell's backslash escapes undone; nothing when the line
    // is missing or its value is neither.
    static std::optional<std::filesystem::path> userDirectory(std::string_view fileText,
                                                              std::string_view name,
                                                              const std::filesystem::path& home);
};

} // namespace velmora::live
