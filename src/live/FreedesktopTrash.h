#pragma once

#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/TimeZone.h"
#include "base/WallTime.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::live {

// The freedesktop.org trash of the user's home: items go to Trash/files, each with a
// Trash/info/<name>.trashinfo that records where it came from and when. The record is written
// (exclusively) before the item moves, and the move never replaces anything. Main thread.
class FreedesktopTrash {
public:
    using Path = std::filesystem::path;

    // A name taken in the trash: where the item goes and its record, already written.
    struct Reservation {
        Path files;
        Path info;
    };

    // The trash in `directory`, writing through `fileSystem` and dating records with `clock`
    // in `zone`.
    FreedesktopTrash(base::FileSystem& fileSystem, const base::WallClock& clock,
                     base::TimeZone zone, Path directory);

    FreedesktopTrash(const FreedesktopTrash&) = delete;
    FreedesktopTrash& operator=(const FreedesktopTrash&) = delete;

    // $XDG_DATA_HOME/Trash, XDG_DATA_HOME defaulting to $HOME/.local/share; a relative
    // XDG_DATA_HOME is ignored. Nothing without a usable home.
    static std::optional<Path> homeTrashDirectory(const std::optional<std::string>& xdgDataHome,
                                                  const std::optional<std::string>& home);
    // The same from this process's environment (and the user database when HOME is unset).
    static std::optional<Path> homeTrashDirectory();

    const Path& directory() const { return directory_; }
    Path filesDirectory() const { return directory_ / "files"; }
    Path infoDirectory() const { return directory_ / "info"; }

    // Makes the trash folders (mode 0700) when missing; throws SystemError when they cannot be
    // made or something other than a folder stands in their place.
    void prepare();
    // Takes a free name for an item called `itemName` that was at `original`, writing its
    // record; names run "Foo.app", "Foo 2.app", "Foo 3.app". Throws SystemError.
    Reservation reserve(const std::string& itemName, const Path& original);
    // Gives back a name whose item never arrived (removes its record).
    void release(const Reservation& reservation) noexcept;
    // Moves each item into the trash; answers the new location of every item that is now
    // there and gone from its place. Throws SystemError when a move fails.
    std::map<Path, Path> trash(const std::vector<Path>& items);

    // The `attempt`th name (from 1) for an item called `itemName`.
    static std::string candidateName(const std::string& itemName, int attempt);
    // The contents of a .trashinfo record.
    static std::string trashInfo(const Path& original, base::WallTime deletionDate,
                                 const base::TimeZone& zone);

    static constexpr int maximumAttempts = 10000;

private:
    base::FileSystem& fileSystem_; // not owned; outlives the trash
    const base::WallClock& clock_; // not owned; outlives the trash
    base::TimeZone zone_;
    Path directory_;
};

} // namespace velmora::live
