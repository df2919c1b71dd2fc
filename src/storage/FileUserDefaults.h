#pragma once

#include "base/FileSystem.h"
#include "base/Json.h"
#include "storage/UserDefaults.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::storage {

// User defaults kept as one JSON object per domain, in "<domain>.json" inside one folder. Each
// write replaces the domain's file atomically with permissions 0600. Settings of a domain whose
// file cannot be read or parsed count as absent, and such a file is never overwritten. Keeps
// nothing in memory, so several instances over the same folder see each other's writes.
class FileUserDefaults final : public UserDefaults {
public:
    // The store of `domain` in `directory`, through `fileSystem` (which must outlive it). Throws
    // LauncherError (storageFailure) when `domain` is not a plain file name.
    FileUserDefaults(base::FileSystem& fileSystem, std::filesystem::path directory,
                     std::string domain);
    FileUserDefaults(const FileUserDefaults&) = delete;
    FileUserDefaults& operator=(const FileUserDefaults&) = delete;

    // Whether `domain` can name a file of its own: not empty, no "/" or NUL, no leading ".".
    static bool isPlainDomainName(std::string_view domain);

    std::optional<base::Json> value(std::string_view key) const override;
    void set(std::string_view key, base::Json value) override;
    void remove(std::string_view key) override;
    std::optional<base::Json> persistentDomain(std::string_view domain) const override;

    // This store's own domain.
    const std::string& domain() const { return domain_; }

private:
    std::filesystem::path fileOf(std::string_view domain) const;
    // Reads the own domain, lets `change` edit its settings and writes them back.
    template <typename Change> void rewrite(Change change);

    base::FileSystem& fileSystem_;
    std::filesystem::path directory_ = {};
    std::string domain_ = {};
};

} // namespace velmora::storage
