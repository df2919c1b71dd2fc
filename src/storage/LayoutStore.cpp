/*
 * Loads and saves the layout under a revision check, with a backup to fall back on. The public
 * coroutines hop to the executor and hand over to loadNow() and saveNow(), which share the current
 * revision, the reason for being read-only and the bytes of a damaged main file. Loading decides
 * whether later saves are allowed, and the next save passes damaged bytes on to be preserved. The
 * store starts read-only, so the usual order is to set the write policy, load, then save.
 */
#include "storage/LayoutStore.h"

#include "base/Json.h"
#include "base/JsonWriter.h"
#include "base/Uuid.h"
#include "core/model/LayoutDocumentJson.h"
#include "storage/SchemaVersionHeader.h"

#include <limits>
#include <string>
#include <utility>

namespace velmora::storage {

using core::LauncherError;
using core::LayoutDocument;

LayoutStore::LoadResult LayoutStore::LoadResult::ready(LayoutDocument document,
                                                       bool recoveredFromBackup) {
    return {Kind::ready, std::move(document), recoveredFromBackup, std::nullopt};
}

LayoutStore::LoadResult LayoutStore::LoadResult::readOnly(LayoutDocument document,
                                                          LauncherError reason) {
    return {Kind::readOnly, std::move(document), false, std::move(reason)};
}

LayoutStore::DecodeResult LayoutStore::DecodeResult::success(LayoutDocument document) {
    return {std::move(document), std::nullopt};
}

LayoutStore::DecodeResult LayoutStore::DecodeResult::failure(LauncherError error) {
    return {std::nullopt, std::move(error)};
}

LayoutStore::LayoutStore(std::filesystem::path directory, base::FileSystem& fileManager,
                         base::Executor& executor, StoreDiagnosticHandler onDiagnostic)
    : executor_(&executor), onDiagnostic_(std::move(onDiagnostic)) {
    files_.directory = std::move(directory);
    files_.mainFileName = "layout.json";
    files_.previousFileName = "layout.previous.json";
    files_.corruptFilePrefix = "layout.corrupt.";
    files_.corruptFileSuffix = ".json";
    files_.noun = "layout";
    files_.fileManager = &fileManager;
    // Files are judged through this callback, so the main file and the backup meet the same
    // version and validation rules.
    files_.decode = &LayoutStore::decodeForFiles;
}

base::Task<void> LayoutStore::configureWritePolicy(StoreWritePolicy policy) {
    // The policy changes only after the hop; saveNow() has no suspension point, so a save never
    // sees it change midway.
    co_await base::resumeOn(*executor_);
    writePolicy_ = policy;
}

base::Task<LayoutStore::LoadResult> LayoutStore::load() {
    co_await base::resumeOn(*executor_);
    co_return loadNow();
}

base::Task<std::uint64_t> LayoutStore::save(LayoutDocument document,
                                            std::uint64_t expectedRevision) {
    co_await base::resumeOn(*executor_);
    co_return saveNow(std::move(document), expectedRevision);
}

base::Bytes LayoutStore::encodeDocument(const LayoutDocument& document) {
    const auto notEncodable = [] {
        return LauncherError::storageFailure("layout document is not encodable");
    };
    try {
        return core::encodeLayoutDocument(document);
    } catch (const base::JsonEncodeError&) {
        // Replacing the bad bytes would silently turn one application identifier into another.
        throw notEncodable();
    }
}

LayoutStore::DecodeResult LayoutStore::decodeDocument(const base::Bytes& bytes) {
    const auto notDecodable = [] {
        return DecodeResult::failure(LauncherError::storageFailure("layout file is not decodable"));
    };
    base::Json json;
    try {
        json = base::parseJson(bytes);
    } catch (const base::JsonDecodeError&) {
        return notDecodable();
    }
    // The header comes first: a newer file is recognised whatever else it holds.
    if (const auto header = SchemaVersionHeader::decode(json);
        header && header->schemaVersion > LayoutDocument::currentSchemaVersion) {
        // With schema 2 as the current one, a file marked 3 ends here as unsupportedVersion(3),
        // even if its body could not be decoded.
        return DecodeResult::failure(LauncherError::unsupportedVersion(header->schemaVersion));
    }
    try {
        LayoutDocument document = core::decodeLayoutDocument(json);
        if (document.schemaVersion == LayoutDocument::legacySchemaVersion) {
            // A schema-1 document is checked by its own rules first and then marked as current, so
            // the next save writes it as schema 2.
            document.validatedLegacyV1();
            document.schemaVersion = LayoutDocument::currentSchemaVersion;
        } else {
            document.validated();
        }
        return DecodeResult::success(std::move(document));
    } catch (const LauncherError& error) {
        return DecodeResult::failure(error);
    } catch (const base::JsonDecodeError&) {
        return notDecodable();
    } catch (const base::Json::exception&) {
        return notDecodable();
    }
}

LayoutDocument LayoutStore::emptyDocument() {
    LayoutDocument document;
    document.schemaVersion = LayoutDocument::currentSchemaVersion;
    document.revision = 0;
    // The page gets a random identifier, so two empty documents do not compare equal.
    document.pages.push_back(core::LayoutPage{base::Uuid::random(), {}});
    return document;
}

LayoutStore::Files::Decoded LayoutStore::decodeForFiles(const base::Bytes& bytes) {
    DecodeResult result = decodeDocument(bytes);
    if (result.document) {
        return Files::Decoded::valid(std::move(*result.document));
    }
    // Newer must stay apart from corrupt: a corrupt main file may be replaced after recovery, a
    // newer one makes the store read-only.
    if (result.error->kind() == LauncherError::Kind::unsupportedVersion) {
        return Files::Decoded::newer(std::move(*result.error));
    }
    return Files::Decoded::corrupt();
}

LayoutStore::LoadResult LayoutStore::loadNow() {
    using Kind = Files::Judged::Kind;
    // The file may have changed since the last save, so the next save must not rely on the
    // remembered bytes.
    lastSavedMainBytes_.reset();
    Files::Judged main = files_.judge(files_.directory / files_.mainFileName);
    switch (main.kind) {
    case Kind::valid:
        currentRevision_ = main.document->revision;
        pendingCorruptMainBytes_.reset();
        loadConfirmedReadOnlyReason_.reset();
        return LoadResult::ready(std::move(*main.document), false);
    case Kind::newer:
        // The backup is not tried here: opening it for changes would let a save replace a file
        // that a newer version wrote.
        loadConfirmedReadOnlyReason_ = *main.error;
        return LoadResult::readOnly(emptyDocument(), std::move(*main.error));
    case Kind::corrupt:
        return recoverFromPrevious(std::move(main.bytes));
    case Kind::missing:
        return recoverFromPrevious(std::nullopt);
    case Kind::unreadable:
        break;
    }

    // An unreadable file may still hold a good layout. The backup may therefore be shown, but only
    // read-only, and the reason blocks saves until a later load succeeds.
    const LauncherError reason = LauncherError::storageFailure("layout is read-only: " + main.text);
    loadConfirmedReadOnlyReason_ = reason;
    Files::Judged previous = files_.judge(files_.directory / files_.previousFileName);
    if (previous.kind == Kind::valid) {
        return LoadResult::readOnly(std::move(*previous.document), reason);
    }
    return LoadResult::readOnly(emptyDocument(), reason);
}

// `mainBytes` holds the damaged main file, or nothing when that file is missing; the difference
// matters when there is no backup either.
LayoutStore::LoadResult LayoutStore::recoverFromPrevious(std::optional<base::Bytes> mainBytes) {
    using Kind = Files::Judged::Kind;
    Files::Judged previous = files_.judge(files_.directory / files_.previousFileName);
    std::optional<LauncherError> reason;
    switch (previous.kind) {
    case Kind::valid:
        // The store carries on from the backup's revision. If the damaged main file was at 7 and
        // the backup is at 6, the next save must expect 6 and writes 7. The damaged bytes wait in
        // memory for that save.
        currentRevision_ = previous.document->revision;
        if (mainBytes) {
            pendingCorruptMainBytes_ = std::move(mainBytes);
        }
        loadConfirmedReadOnlyReason_.reset();
        return LoadResult::ready(std::move(*previous.document), true);
    case Kind::newer:
        reason = std::move(*previous.error);
        break;
    case Kind::missing:
        if (!mainBytes) {
            // A first run: neither file exists.
            loadConfirmedReadOnlyReason_.reset();
            return LoadResult::ready(emptyDocument(), false);
        }
        // A damaged main file without a backup is not a first run: starting empty and writable
        // would let a save replace what is left of it.
        [[fallthrough]];
    case Kind::corrupt:
        reason =
            LauncherError::storageFailure("layout store is corrupt and no valid backup exists");
        break;
    case Kind::unreadable:
        reason = LauncherError::storageFailure("layout is read-only: " + previous.text);
        break;
    }
    // The reason is set on every path to this point, because the cases that can be written return
    // inside the switch.
    loadConfirmedReadOnlyReason_ = *reason;
    return LoadResult::readOnly(emptyDocument(), std::move(*reason));
}

std::uint64_t LayoutStore::saveNow(LayoutDocument document, std::uint64_t expectedRevision) {
    // A reason found by loading outranks the write policy: making the policy writable does not
    // lift it, only another load can.
    if (loadConfirmedReadOnlyReason_) {
        throw LauncherError::readOnlyStore(loadConfirmedReadOnlyReason_->displayName());
    }
    if (writePolicy_ != StoreWritePolicy::writable) {
        throw LauncherError::readOnlyStore("store write policy is read-only");
    }
    // All three revisions must agree. If two callers load revision 5, the first save moves the
    // store to 6 and the second, still expecting 5, is refused instead of overwriting the first.
    if (document.revision != expectedRevision || expectedRevision != currentRevision_) {
        throw LauncherError::storageFailure("stale revision: expected " +
                                            std::to_string(expectedRevision) + ", store holds " +
                                            std::to_string(currentRevision_));
    }
    document.validated();
    if (currentRevision_ == std::numeric_limits<std::uint64_t>::max()) {
        // A stored file may carry the largest revision; wrapping to 0 would defeat the
        // stale-revision check.
        throw LauncherError::storageFailure("revision counter exhausted");
    }

    const std::uint64_t newRevision = currentRevision_ + 1;
    document.revision = newRevision;
    // Encoding comes before any file is touched, so a document that cannot be encoded leaves both
    // disk and store as they were. The bytes already carry the new revision.
    base::Bytes bytes = encodeDocument(document);
    // Damaged bytes kept by an earlier save that failed later on are not kept a second time.
    std::vector<base::Bytes> alreadyPreserved;
    if (preservedCorruptMainBytes_) {
        alreadyPreserved.push_back(*preservedCorruptMainBytes_);
    }
    // Kept for comparison, because the call below can empty the pending bytes and still fail
    // afterwards.
    std::optional<base::Bytes> pendingBefore = pendingCorruptMainBytes_;
    base::ReplaceResult replaced;
    try {
        replaced = files_.replaceMain(bytes, pendingCorruptMainBytes_, std::move(alreadyPreserved),
                                      lastSavedMainBytes_ ? &*lastSavedMainBytes_ : nullptr);
    } catch (const LauncherError& error) {
        // Pending bytes that vanished during a failed save have already been preserved.
        // Remembering them lets a retry list them as such, so no second copy is made.
        if (pendingBefore && !pendingCorruptMainBytes_) {
            preservedCorruptMainBytes_ = std::move(pendingBefore);
        }
        // Other failures pass through with the revision unchanged, so the caller can retry with
        // the same expected revision.
        if (error.kind() != LauncherError::Kind::unsupportedVersion) {
            throw;
        }
        // The main file was replaced by a newer version since loading.
        loadConfirmedReadOnlyReason_ = error;
        throw LauncherError::readOnlyStore(error.displayName());
    }
    // The new file is in place whether or not its folder could be synced: report it saved, so
    // that memory and disk agree, and say that durability is unconfirmed.
    preservedCorruptMainBytes_.reset();
    // Memory moves on only after the replacement succeeded. The next save hands these bytes over
    // for comparison, and the returned revision is the one it must expect.
    lastSavedMainBytes_ = std::move(bytes);
    currentRevision_ = newRevision;
    reportUnconfirmedDurability(onDiagnostic_, files_.directory / files_.mainFileName, replaced);
    return newRevision;
}

} // namespace velmora::storage
