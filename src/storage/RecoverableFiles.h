#pragma once

#include "base/Bytes.h"
#include "base/FileSystem.h"
#include "base/SystemError.h"
#include "base/Uuid.h"
#include "core/model/LauncherError.h"
#include "storage/StoredBytes.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::storage {

// "<name> exists but could not be read (<domain> <code>)": why a present file was not read.
std::string unreadableFileText(const std::filesystem::path& path, const base::SystemError& error);

// The file machinery of a store that must never lose a document: it judges a stored file,
// keeps the last good document as a backup, preserves damaged files under unique names and
// replaces the main file atomically. It keeps no state between calls; the owning store
// serialises them.
template <typename Document> struct RecoverableFiles {
    // What the store's decoder makes of a file's bytes.
    struct Decoded {
        enum class Kind { valid, newer, corrupt };

        // A usable document.
        static Decoded valid(Document document) {
            return {Kind::valid, std::move(document), std::nullopt};
        }
        // A document of a newer schema; `error` is what to report.
        static Decoded newer(core::LauncherError error) {
            return {Kind::newer, std::nullopt, std::move(error)};
        }
        // Bytes that are not a usable document.
        static Decoded corrupt() { return {Kind::corrupt, std::nullopt, std::nullopt}; }

        friend bool operator==(const Decoded&, const Decoded&) = default;

        Kind kind = Kind::corrupt;
        std::optional<Document> document = std::nullopt;         // valid only
        std::optional<core::LauncherError> error = std::nullopt; // newer only
    };

    // What judging a stored file yields.
    struct Judged {
        enum class Kind { unreadable, valid, newer, corrupt, missing };

        // The file exists but could not be read; `text` says why.
        static Judged unreadable(std::string text) {
            Judged judged;
            judged.kind = Kind::unreadable;
            judged.text = std::move(text);
            return judged;
        }
        // The file holds a usable document.
        static Judged valid(Document document) {
            Judged judged;
            judged.kind = Kind::valid;
            judged.document = std::move(document);
            return judged;
        }
        // The file was written by a newer schema.
        static Judged newer(core::LauncherError error) {
            Judged judged;
            judged.kind = Kind::newer;
            judged.error = std::move(error);
            return judged;
        }
        // The file is damaged; its bytes are kept for preservation.
        static Judged corrupt(base::Bytes bytes) {
            Judged judged;
            judged.kind = Kind::corrupt;
            judged.bytes = std::move(bytes);
            return judged;
        }
        // No such file.
        static Judged missing() { return Judged{}; }

        friend bool operator==(const Judged&, const Judged&) = default;

        Kind kind = Kind::missing;
        std::string text = {};                                   // unreadable only
        std::optional<Document> document = std::nullopt;         // valid only
        std::optional<core::LauncherError> error = std::nullopt; // newer only
        base::Bytes bytes = {};                                  // corrupt only
    };

    // Reads and decodes the file at `path`.
    Judged judge(const std::filesystem::path& path) const {
        base::Bytes bytes;
        try {
            bytes = fileManager->readAll(path);
        } catch (const base::SystemError& error) {
            if (StoredBytes::isMissing(error)) {
                return Judged::missing();
            }
            return Judged::unreadable(unreadableFileText(path, error));
        }
        Decoded decoded = decode(bytes);
        switch (decoded.kind) {
        case Decoded::Kind::valid:
            return Judged::valid(std::move(*decoded.document));
        case Decoded::Kind::newer:
            return Judged::newer(std::move(*decoded.error));
        case Decoded::Kind::corrupt:
            break;
        }
        return Judged::corrupt(std::move(bytes));
    }

    // Stores damaged bytes under a fresh "<prefix><UUID><suffix>" name beside the main file.
    void preserve(const base::Bytes& bytes) const {
        const std::string what = "corrupt " + corruptFilePrefix + "json";
        for (int attempt = 0; attempt < kPreserveAttempts; ++attempt) {
            const std::string name =
                corruptFilePrefix + base::Uuid::random().text() + corruptFileSuffix;
            if (StoredBytes::createExclusively(bytes, directory / name, *fileManager, what,
                                               "corrupt preservation copy")) {
                return;
            }
        }
        throw core::LauncherError::storageFailure(
            "could not allocate a unique corrupt preservation name");
    }

    // Creates the store directory and its missing parents.
    void createDirectoryIfNeeded() const {
        try {
            fileManager->createDirectories(directory);
        } catch (const base::SystemError& error) {
            throw core::LauncherError::storageFailure("could not create store directory: " +
                                                      error.localizedDescription());
        }
    }

    // Replaces the main file with `with`: the good document it replaces becomes the previous
    // file, damaged bytes (`pendingCorruptMain`, cleared once kept, and a damaged main file) are
    // preserved once, and a main file of a newer schema is never overwritten. `knownGoodMain`,
    // when given, holds bytes the caller knows to be a valid document (it wrote them itself): a
    // main file that still holds exactly them is not decoded again. Returns what the main file's
    // replacement reports: once it is in place the save has happened, durable or not.
    base::ReplaceResult replaceMain(const base::Bytes& with,
                                    std::optional<base::Bytes>& pendingCorruptMain,
                                    std::vector<base::Bytes> alreadyPreserved = {},
                                    const base::Bytes* knownGoodMain = nullptr) const {
        createDirectoryIfNeeded();

        const std::filesystem::path mainPath = directory / mainFileName;
        std::optional<base::Bytes> current;
        bool currentIsGood = false;
        try {
            current = fileManager->readAll(mainPath);
        } catch (const base::SystemError& error) {
            if (!StoredBytes::isMissing(error)) {
                throw core::LauncherError::storageFailure("could not save: " +
                                                          unreadableFileText(mainPath, error));
            }
        }
        if (current && knownGoodMain != nullptr && *current == *knownGoodMain) {
            currentIsGood = true;
        } else if (current) {
            Decoded decoded = decode(*current);
            if (decoded.kind == Decoded::Kind::newer) {
                throw std::move(*decoded.error);
            }
            currentIsGood = decoded.kind == Decoded::Kind::valid;
        }

        if (pendingCorruptMain) {
            preserve(*pendingCorruptMain);
            alreadyPreserved.push_back(std::move(*pendingCorruptMain));
            pendingCorruptMain.reset();
        }

        if (current) {
            if (currentIsGood) {
                writeBackup(mainPath, *current);
            } else if (std::find(alreadyPreserved.begin(), alreadyPreserved.end(), *current) ==
                       alreadyPreserved.end()) {
                preserve(*current);
            }
        }

        try {
            return fileManager->replaceAtomically(mainPath, with, 0600);
        } catch (const base::SystemError& error) {
            throw core::LauncherError::storageFailure("could not write " + noun + ": " +
                                                      error.localizedDescription());
        }
    }

    // Makes the good main file the previous file. A hard link keeps the bytes already on disk
    // without writing them again; where the file system has no links they are copied.
    void writeBackup(const std::filesystem::path& mainPath, const base::Bytes& mainBytes) const {
        const std::filesystem::path previousPath = directory / previousFileName;
        try {
            try {
                fileManager->replaceWithLink(mainPath, previousPath);
            } catch (const base::SystemError& error) {
                if (!hasNoHardLinks(error)) {
                    throw;
                }
                // Its durability is not reported: the main file's replacement that follows
                // syncs the same folder again and reports that.
                fileManager->replaceAtomically(previousPath, mainBytes, 0600);
            }
        } catch (const base::SystemError& error) {
            throw core::LauncherError::storageFailure("could not write backup: " +
                                                      error.localizedDescription());
        }
    }

    static bool hasNoHardLinks(const base::SystemError& error) {
        return error.isPosix(EXDEV) || error.isPosix(EPERM) || error.isPosix(ENOTSUP) ||
               error.isPosix(EOPNOTSUPP) || error.isPosix(EMLINK) || error.isPosix(ENOSYS);
    }

    // How many fresh names preserve() tries before it gives up.
    static constexpr int kPreserveAttempts = 10;

    std::filesystem::path directory = {};
    std::string mainFileName = {};
    std::string previousFileName = {};
    std::string corruptFilePrefix = {};
    std::string corruptFileSuffix = {};
    std::string noun = {};
    base::FileSystem* fileManager = nullptr; // not owned; outlives every copy of these files
    std::function<Decoded(const base::Bytes&)> decode = {};
};

} // namespace velmora::storage
