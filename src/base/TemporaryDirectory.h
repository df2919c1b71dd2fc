#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

namespace velmora::base {

// A private folder (mode 0700) made with mkdtemp, under $TMPDIR (or /tmp when that is unset)
// unless told otherwise, and removed with everything in it, never following links, when the
// object goes away. Moving hands the folder over.
class TemporaryDirectory {
public:
    // Makes the folder; throws SystemError when it cannot.
    TemporaryDirectory();
    // Makes the folder `prefix` followed by six random characters inside the existing folder
    // `parent`; throws SystemError when it cannot (a missing `parent` is not created).
    TemporaryDirectory(const std::filesystem::path& parent, std::string_view prefix);
    // Removes the folder and its contents; a failure is ignored.
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    TemporaryDirectory(TemporaryDirectory&& other) noexcept;
    // Removes this object's folder first, then takes over the other's.
    TemporaryDirectory& operator=(TemporaryDirectory&& other) noexcept;

    // The folder; empty once moved from.
    const std::filesystem::path& path() const { return path_; }
    // Hands the folder to the caller, who keeps it: it is no longer removed. Empties this one.
    std::filesystem::path release() noexcept { return std::exchange(path_, {}); }

private:
    void removeNow() noexcept;

    std::filesystem::path path_;
};

} // namespace velmora::base
