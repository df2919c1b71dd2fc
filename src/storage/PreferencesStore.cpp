/*
 * Loads and saves the preferences as one JSON file; each public coroutine first moves to the
 * store's executor, so the write policy and the remembered load failure are read and changed only
 * there. A load yields the defaults for a missing file, the decoded document, or a fallback
 * together with a remembered reason. That reason and the write policy both have to permit a save
 * before it touches the disk, and a later load that succeeds clears the reason.
 */
#include "storage/PreferencesStore.h"

#include "base/Json.h"
#include "base/SystemError.h"
#include "core/model/PreferencesDocumentJson.h"
#include "storage/RecoverableFiles.h"
#include "storage/SchemaVersionHeader.h"
#include "storage/StoredBytes.h"

#include <utility>

namespace velmora::storage {

using core::LauncherError;
using core::PreferencesDocument;

namespace {

constexpr const char* kFileName = "preferences.json";

} // namespace

PreferencesStore::PreferencesStore(std::filesystem::path directory, base::FileSystem& fileManager,
                                   base::Executor& executor, StoreDiagnosticHandler onDiagnostic)
    : directory_(std::move(directory)), fileManager_(&fileManager), executor_(&executor),
      onDiagnostic_(std::move(onDiagnostic)) {}

base::Task<void> PreferencesStore::configureWritePolicy(StoreWritePolicy policy) {
    co_await base::resumeOn(*executor_);
    writePolicy_ = policy;
}

base::Task<PreferencesLoadResult> PreferencesStore::load() {
    co_await base::resumeOn(*executor_);
    co_return loadNow();
}

// The document is taken by value so that the coroutine keeps its own copy while it waits for the
// executor; a reference could dangle by then.
base::Task<void> PreferencesStore::save(PreferencesDocument document) {
    co_await base::resumeOn(*executor_);
    saveNow(document);
}

PreferencesDocument PreferencesStore::fallbackDocument() {
    PreferencesDocument document;
    document.entries = core::EntrySwitches{false, false, false, false};
    return document;
}

PreferencesLoadResult PreferencesStore::loadNow() {
    const std::filesystem::path path = directory_ / kFileName;
    base::Bytes bytes;
    try {
        bytes = fileManager_->readAll(path);
    } catch (const base::SystemError& error) {
        // Only a missing file leaves saving open. Any other read error means something may be
        // there that a save would replace, so it locks the store.
        if (StoredBytes::isMissing(error)) {
            // A first run.
            loadConfirmedReadOnlyReason_.reset();
            return PreferencesLoadResult::ready(PreferencesDocument{});
        }
        return readOnlyWith(LauncherError::storageFailure("preferences are read-only: " +
                                                          unreadableFileText(path, error)));
    }

    std::optional<base::Json> json;
    try {
        json = base::parseJson(bytes);
    } catch (const base::JsonDecodeError&) {
        // Not JSON at all: no header either, so it is judged as a current document below.
    }
    const auto header =
        json ? SchemaVersionHeader::decode(*json) : std::optional<SchemaVersionHeader>{};
    // Judged before the full decode: a file one version above the current one is reported as
    // unsupported even when its other keys would not decode.
    if (header && header->schemaVersion > PreferencesDocument::currentSchemaVersion) {
        return readOnlyWith(LauncherError::unsupportedVersion(header->schemaVersion));
    }

    if (header && header->schemaVersion == 1) {
        try {
            PreferencesDocument document = core::decodePreferencesDocumentV1(*json).upgraded();
            document.validated();
            loadConfirmedReadOnlyReason_.reset();
            return PreferencesLoadResult::ready(std::move(document));
        } catch (const LauncherError&) {
        } catch (const base::JsonDecodeError&) {
        } catch (const base::Json::exception&) {
        }
        // Reached from each of the empty handlers above, so a v1 file gives this one message
        // whether decoding, upgrading or validation failed.
        return readOnlyWith(LauncherError::storageFailure("v1 preferences file is not decodable"));
    }

    const LauncherError notDecodable =
        LauncherError::storageFailure("preferences file is not decodable");
    if (!json) {
        return readOnlyWith(notDecodable);
    }
    try {
        PreferencesDocument document = core::decodePreferencesDocument(*json);
        document.validated();
        loadConfirmedReadOnlyReason_.reset();
        return PreferencesLoadResult::ready(std::move(document));
    } catch (const LauncherError& error) {
        // Unlike the v1 branch, this keeps the specific error, while plain JSON errors fall
        // through to the general message.
        return readOnlyWith(error);
    } catch (const base::JsonDecodeError&) {
    } catch (const base::Json::exception&) {
    }
    return readOnlyWith(notDecodable);
}

PreferencesLoadResult PreferencesStore::readOnlyWith(LauncherError reason) {
    // Copied before the next line moves it away. While it is set, saveNow refuses, so the fallback
    // document cannot overwrite the file that failed to load.
    loadConfirmedReadOnlyReason_ = reason;
    return PreferencesLoadResult::readOnly(fallbackDocument(), std::move(reason));
}

void PreferencesStore::saveNow(const PreferencesDocument& document) {
    // Checked before the policy, so the load failure is what the caller hears when both forbid
    // writing. Before any load it is empty and the policy alone decides.
    if (loadConfirmedReadOnlyReason_) {
        throw LauncherError::readOnlyStore(loadConfirmedReadOnlyReason_->displayName());
    }
    if (writePolicy_ != StoreWritePolicy::writable) {
        throw LauncherError::readOnlyStore("store write policy is read-only");
    }
    // Throws before the disk is touched, so an invalid document leaves the stored file as it was.
    document.validated();
    try {
        fileManager_->createDirectories(directory_);
    } catch (const base::SystemError& error) {
        throw LauncherError::storageFailure("could not create store directory: " +
                                            error.localizedDescription());
    }
    base::Bytes bytes;
    try {
        bytes = base::encodePrettyJson(core::toJson(document));
    } catch (const base::Json::exception&) {
        throw LauncherError::storageFailure("preferences document is not encodable");
    }
    const std::filesystem::path path = directory_ / kFileName;
    base::ReplaceResult replaced;
    try {
        replaced = fileManager_->replaceAtomically(path, bytes, 0600);
    } catch (const base::SystemError& error) {
        throw LauncherError::storageFailure("could not write preferences: " +
                                            error.localizedDescription());
    }
    // The new file is already in place here, so doubt about its durability becomes a diagnostic
    // and not a failed save.
    reportUnconfirmedDurability(onDiagnostic_, path, replaced);
}

} // namespace velmora::storage
