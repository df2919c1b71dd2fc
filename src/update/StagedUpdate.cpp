#include "update/StagedUpdate.h"

#include "base/SystemError.h"
#include "update/ArchiveUnpacker.h"
#include "update/MappedFile.h"
#include "update/UpdateError.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace velmora::update {

StagedUpdate::StagedUpdate(UpdateItem item, base::TemporaryDirectory staging,
                           std::filesystem::path bundle)
    : item_(std::move(item)), staging_(std::move(staging)), bundle_(std::move(bundle)) {}

std::unique_ptr<StagedUpdate>
StagedUpdate::prepare(const UpdateItem& item, const std::filesystem::path& archive,
                      const Ed25519PublicKey& key, const std::filesystem::path& bundle,
                      const std::filesystem::path& executableInBundle) {
    std::optional<MappedFile> mapped;
    try {
        mapped.emplace(archive);
    } catch (const base::SystemError& error) {
        throw UpdateError::of(UpdateErrorCode::archiveInvalid,
                              "the update archive cannot be read: " + error.localizedDescription());
    }
    const std::string_view bytes = mapped->bytes();
    if (bytes.size() != item.length) {
        throw UpdateError::of(UpdateErrorCode::archiveInvalid,
                              "the update archive has " + std::to_string(bytes.size()) +
                                  " bytes instead of " + std::to_string(item.length));
    }
    if (!item.signature || item.signature->empty()) {
        throw UpdateError::of(UpdateErrorCode::signatureInvalid,
                              "the update archive is not signed");
    }
    if (!key.verifies(bytes, *item.signature)) {
        throw UpdateError::of(UpdateErrorCode::signatureInvalid,
                              "the update archive's signature does not hold for the update key");
    }

    std::optional<base::TemporaryDirectory> staging;
    try {
        staging.emplace(bundle.parent_path(), "." + bundle.filename().string() + ".update-");
    } catch (const base::SystemError& error) {
        throw UpdateError::of(UpdateErrorCode::installFailed,
                              "nothing can be made beside the installation: " +
                                  error.localizedDescription());
    }
    std::unique_ptr<StagedUpdate> staged(new StagedUpdate(item, std::move(*staging), bundle));
    const std::filesystem::path root = staged->unpacked();
    struct stat installed {};
    if (::stat(bundle.c_str(), &installed) != 0 || !S_ISDIR(installed.st_mode)) {
        throw UpdateError::of(UpdateErrorCode::installFailed, "the installation is not a folder");
    }
    if (::mkdir(root.c_str(), 0700) != 0) {
        throw UpdateError::of(UpdateErrorCode::installFailed,
                              std::string("the new version has no room: ") + std::strerror(errno));
    }
    ArchiveUnpacker::unpack(bytes, root);

    struct stat program {};
    const std::filesystem::path executable = root / executableInBundle;
    if (::stat(executable.c_str(), &program) != 0 || !S_ISREG(program.st_mode) ||
        (program.st_mode & S_IXUSR) == 0) {
        throw UpdateError::of(UpdateErrorCode::archiveInvalid,
                              "the update archive holds no program at " +
                                  executableInBundle.string());
    }
    // The new bundle takes the installed one's place, so it takes its permissions too.
    if (::chmod(root.c_str(), installed.st_mode & 07777) != 0) {
        throw UpdateError::of(UpdateErrorCode::installFailed,
                              std::string("the new version cannot take the installation's "
                                          "permissions: ") +
                                  std::strerror(errno));
    }
    return staged;
}

void StagedUpdate::install() const {
    const std::filesystem::path root = unpacked();
    if (::renameat2(AT_FDCWD, root.c_str(), AT_FDCWD, bundle_.c_str(), RENAME_EXCHANGE) != 0) {
        throw UpdateError::of(UpdateErrorCode::installFailed,
                              std::string("the new version could not be swapped in: ") +
                                  std::strerror(errno));
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored); // the old version now
}

} // namespace velmora::update
