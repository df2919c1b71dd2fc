/*
 * Serves settings straight from a domain's JSON file, which is read again on every call. Reading
 * treats a missing file and an unusable one alike, as holding no settings. Writing tells them
 * apart: a missing file starts as an empty object, while an unusable one stops the change with an
 * exception.
 */
#include "storage/FileUserDefaults.h"

#include "base/SystemError.h"
#include "core/model/LauncherError.h"
#include "storage/StoredBytes.h"

#include <string>
#include <utility>

namespace velmora::storage {
namespace {

// What a domain's file holds: its settings, none at all, or something we must not overwrite.
struct DomainRead {
    enum class Kind { settings, missing, unusable };
    Kind kind = Kind::missing;
    base::Json settings = base::Json::object();
    std::string problem = {}; // unusable only
};

DomainRead readDomain(const base::FileSystem& fileSystem, const std::filesystem::path& path) {
    base::Bytes bytes;
    try {
        bytes = fileSystem.readAll(path);
    } catch (const base::SystemError& error) {
        // Only a missing file may be started afresh; the default result is `missing` with an empty
        // object, which the first set() then fills.
        if (StoredBytes::isMissing(error)) {
            return {};
        }
        return {DomainRead::Kind::unusable, base::Json::object(),
                "could not be read (" + error.domain() + " " + std::to_string(error.code()) + ")"};
    }
    try {
        base::Json settings = base::parseJson(bytes);
        // Valid JSON of another type, such as [1], ends up as unusable, just like a text that does
        // not parse.
        if (settings.is_object()) {
            return {DomainRead::Kind::settings, std::move(settings), {}};
        }
    } catch (const base::JsonDecodeError&) {
    }
    return {DomainRead::Kind::unusable, base::Json::object(), "is not a settings object"};
}

} // namespace

FileUserDefaults::FileUserDefaults(base::FileSystem& fileSystem, std::filesystem::path directory,
                                   std::string domain)
    : fileSystem_(fileSystem), directory_(std::move(directory)), domain_(std::move(domain)) {
    if (!isPlainDomainName(domain_)) {
        throw core::LauncherError::storageFailure("user defaults domain is not a plain name");
    }
}

bool FileUserDefaults::isPlainDomainName(std::string_view domain) {
    // The explicit length 2 keeps the NUL in the searched set; a bare literal would end before it.
    // "com.example" passes, while "a/b" and ".a" do not.
    return !domain.empty() && domain.front() != '.' &&
           domain.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<base::Json> FileUserDefaults::value(std::string_view key) const {
    const DomainRead read = readDomain(fileSystem_, fileOf(domain_));
    // The settings are an object for every kind of read, so the lookup needs no check. A stored
    // null comes back as a JSON null, not as an absent value.
    const auto found = read.settings.find(key);
    if (found == read.settings.end()) {
        return std::nullopt;
    }
    return *found;
}

void FileUserDefaults::set(std::string_view key, base::Json value) {
    rewrite([&](base::Json& settings) {
        settings[std::string(key)] = std::move(value);
        return true;
    });
}

void FileUserDefaults::remove(std::string_view key) {
    // Erasing returns how many entries went; for an absent key that is 0, so rewrite() stops and
    // no file is written or created.
    rewrite([&](base::Json& settings) { return settings.erase(std::string(key)) > 0; });
}

template <typename Change> void FileUserDefaults::rewrite(Change change) {
    const std::filesystem::path path = fileOf(domain_);
    DomainRead read = readDomain(fileSystem_, path);
    if (read.kind == DomainRead::Kind::unusable) {
        // Rewriting it would drop every other setting the file may still hold.
        throw core::LauncherError::storageFailure("user defaults of " + domain_ + " " +
                                                  read.problem);
    }
    if (!change(read.settings)) {
        return;
    }
    try {
        // The folder is made only once there is something to write, and before the file that goes
        // into it.
        fileSystem_.createDirectories(directory_, 0700);
        fileSystem_.replaceAtomically(path, base::encodePrettyJson(read.settings), 0600);
    } catch (const base::SystemError& error) {
        throw core::LauncherError::storageFailure("could not write user defaults: " +
                                                  error.localizedDescription());
    }
}

std::optional<base::Json> FileUserDefaults::persistentDomain(std::string_view domain) const {
    // The name comes from the caller here, so it is checked again: "../other" has a slash and
    // gives nothing, without throwing as the constructor does.
    if (!isPlainDomainName(domain)) {
        return std::nullopt;
    }
    DomainRead read = readDomain(fileSystem_, fileOf(domain));
    if (read.kind != DomainRead::Kind::settings) {
        return std::nullopt;
    }
    return std::move(read.settings);
}

std::filesystem::path FileUserDefaults::fileOf(std::string_view domain) const {
    std::string name(domain);
    name.append(".json");
    return directory_ / name;
}

} // namespace velmora::storage
