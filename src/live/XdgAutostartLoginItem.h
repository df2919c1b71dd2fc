#pragma once

#include "base/FileSystem.h"
#include "live/DesktopEntry.h"

#include <filesystem>
#include <string>

namespace velmora::live {

// The login item as an XDG autostart entry: a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart) that the session starts at login. Main thread; the file system
// must outlive it.
class XdgAutostartLoginItem {
public:
    // What the autostart entry is like now.
    enum class State {
        absent,       // no entry: nothing starts at login
        enabled,      // an entry that starts this program
        disabled,     // an entry switched off (Hidden, or the session's own switch)
        otherProgram, // an entry, but it starts something else (or nothing readable)
    };

    // The entry `fileName` (for example "com.quillhaven.velmora.desktop") in `autostartFolder`
    // that starts `executable` under the name `displayName`.
    XdgAutostartLoginItem(std::filesystem::path autostartFolder, std::string fileName,
                          std::string displayName, std::filesystem::path executable,
                          base::FileSystem& files);
    XdgAutostartLoginItem(const XdgAutostartLoginItem&) = delete;
    XdgAutostartLoginItem& operator=(const XdgAutostartLoginItem&) = delete;

    // Reads the entry; never throws (an unreadable one counts as otherProgram).
    State state() const;
    // Writes the entry; an entry that Velmora did not write is left alone and fails (EEXIST).
    // Throws SystemError.
    void registerItem();

    // The entry's path.
    std::filesystem::path path() const { return autostartFolder_ / fileName_; }
    // The entry registerItem writes (before the mark of DesktopEntryFile); throws SystemError
    // when the executable cannot be named in one.
    DesktopEntry entry() const;

private:
    std::filesystem::path autostartFolder_ = {};
    std::string fileName_ = {};
    std::string displayName_ = {};
    std::filesystem::path executable_ = {};
    base::FileSystem& files_; // not owned
};

} // namespace velmora::live
