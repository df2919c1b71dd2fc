#pragma once

#include "base/FileSystem.h"
#include "live/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::live {

// The application's icon for docks and menus: a desktop entry in the user's applications
// folder ($XDG_DATA_HOME/applications), which application menus list and docks let the user
// pin. Main thread; the file system must outlive it.
class DesktopEntryDockPin {
public:
    // The entry `fileName` (for example "com.quillhaven.velmora.desktop") in
    // `applicationsFolder` that starts `executable` under `displayName`, with `icon` when given.
    DesktopEntryDockPin(std::filesystem::path applicationsFolder, std::string fileName,
                        std::string displayName, std::filesystem::path executable,
                        std::optional<std::filesystem::path> icon, base::FileSystem& files);
    DesktopEntryDockPin(const DesktopEntryDockPin&) = delete;
    DesktopEntryDockPin& operator=(const DesktopEntryDockPin&) = delete;

    // Whether the entry is there: an application entry that menus and docks show (neither
    // Hidden nor NoDisplay), whoever wrote it.
    bool isPinned() const;
    // Puts the entry in place unless it is there; answers nothing on success (also when it was
    // there already), else why not. A file of that name that Velmora did not write is left as
    // it was and reported. Success is checked by reading the entry back.
    std::optional<std::string> add();

    // The entry's path.
    std::filesystem::path path() const { return applicationsFolder_ / fileName_; }
    // The entry add writes (before the mark of DesktopEntryFile); throws SystemError when the
    // executable cannot be named in one.
    DesktopEntry entry() const;

private:
    std::filesystem::path applicationsFolder_ = {};
    std::string fileName_ = {};
    std::string displayName_ = {};
    std::filesystem::path executable_ = {};
    std::optional<std::filesystem::path> icon_ = std::nullopt;
    base::FileSystem& files_; // not owned
};

} // namespace velmora::live
