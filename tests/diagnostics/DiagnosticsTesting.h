/*
 * Supplies two helpers for the diagnostics tests: a wall clock whose time is set by hand, and a
 * reader that turns a zip archive into a map for comparison.
 */
#pragma once

#include "base/Clock.h"

#include <zip.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace velmora::diagnostics::testing {

// A wall clock that reads what the test set.
class SettableClock final : public base::WallClock {
public:
    explicit SettableClock(base::WallTime time) : time_(time) {}

    base::WallTime now() const override {
        const std::lock_guard lock(mutex_);
        return time_;
    }
    void set(base::WallTime time) {
        const std::lock_guard lock(mutex_);
        time_ = time;
    }

private:
    // Mutable so that the const now() can lock it. The lock lets a log's worker thread read the
    // time while the test changes it.
    mutable std::mutex mutex_;
    base::WallTime time_;
};

// Every entry of a zip archive by name, with its bytes; empty when it cannot be opened.
inline std::map<std::string, std::string> zipEntries(const std::filesystem::path& archive) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        std::string bytes;
        if (zip_file_t* file = zip_fopen_index(zip, index, 0)) {
            char chunk[4096];
            zip_int64_t got = 0;
            // Zero marks the end and a negative value an error, so a failed read keeps the bytes
            // gathered so far.
            while ((got = zip_fread(file, chunk, sizeof chunk)) > 0) {
                bytes.append(chunk, static_cast<std::size_t>(got));
            }
            zip_fclose(file);
        }
        // The name belongs to the archive and is copied into the key before the archive is
        // released.
        entries[zip_get_name(zip, index, 0)] = bytes;
    }
    zip_discard(zip);
    return entries;
}

} // namespace velmora::diagnostics::testing
