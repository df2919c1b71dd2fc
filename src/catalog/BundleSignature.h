#pragma once

#include "base/FileSystem.h"
#include "base/WallTime.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace velmora::catalog {

// What one reading of a bundle depended on: the status of every file
// it read and every folder it listed, and of every other path it examined whose folder is
// neither the bundle folder nor recorded here. A file's bytes and a folder's entries change only
// together with its status, and every path examined is recorded or named in a folder whose
// status is (the bundle folder's own status is kept beside the signature), so while all of
// them hold, reading the bundle again gives the same description.
class BundleSignature {
public:
    // Records that the reading depended on `path`, which had `status` before it was used.
    void add(std::filesystem::path path, std::optional<base::FileStatus> status);

    // True when every recorded path still has its recorded status. An error examining one
    // counts as a change.
    bool isCurrent(const base::FileSystem& fileSystem) const;

    // True when every recorded status was last changed before `time`.
    bool settledBefore(base::WallTime time) const;

    // True when the file-system times of `status` both lie before `time`.
    static bool settledBefore(const base::FileStatus& status, base::WallTime time);

    friend bool operator==(const BundleSignature&, const BundleSignature&) = default;

private:
    struct Dependency {
        std::filesystem::path path; // ".../Foo.app/Contents/Info.plist"
        std::optional<base::FileStatus> status;

        friend bool operator==(const Dependency&, const Dependency&) = default;
    };

    std::vector<Dependency> dependencies_ = {};
};

} // namespace velmora::catalog
