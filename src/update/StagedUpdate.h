#pragma once

#include "base/TemporaryDirectory.h"
#include "update/Ed25519PublicKey.h"
#include "update/UpdateItem.h"

#include <filesystem>
#include <memory>

namespace velmora::update {

// A verified new version unpacked beside the installed bundle, in a private folder of the same
// parent, ready to be swapped in. Removing it (destroying it) removes the folder and, after an
// install, the old version that the swap left there.
class StagedUpdate {
public:
    // Checks that the archive file `archive` has the item's length and a signature of `item`
    // that holds for `key` before anything is unpacked, then unpacks it next to `bundle` and
    // checks that it holds the program at `executableInBundle` (relative). Throws UpdateError:
    // signatureInvalid for an unsigned archive or one whose signature does not hold,
    // archiveInvalid for a truncated or unsafe archive or one without the program,
    // installFailed when nothing can be made beside the bundle.
    static std::unique_ptr<StagedUpdate> prepare(const UpdateItem& item,
                                                 const std::filesystem::path& archive,
                                                 const Ed25519PublicKey& key,
                                                 const std::filesystem::path& bundle,
                                                 const std::filesystem::path& executableInBundle);
    StagedUpdate(const StagedUpdate&) = delete;
    StagedUpdate& operator=(const StagedUpdate&) = delete;

    // Exchanges the new version with the installed bundle in one atomic step (renameat2 with
    // RENAME_EXCHANGE), then removes the old version. Throws UpdateError (installFailed), the
    // installation untouched, when the exchange fails.
    void install() const;

    // The release this is.
    const UpdateItem& item() const { return item_; }

private:
    StagedUpdate(UpdateItem item, base::TemporaryDirectory staging, std::filesystem::path bundle);

    std::filesystem::path unpacked() const { return staging_.path() / bundle_.filename(); }

    UpdateItem item_ = {};
    base::TemporaryDirectory staging_;  // beside the bundle; holds the new version
    std::filesystem::path bundle_ = {}; // the installed bundle
};

} // namespace velmora::update
