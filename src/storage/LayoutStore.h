#pragma once

#include "base/Bytes.h"
#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "core/model/LauncherError.h"
#include "core/model/LayoutDocument.h"
#include "storage/RecoverableFiles.h"
#include "storage/StoreDiagnostics.h"
#include "storage/StoreWritePolicy.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace velmora::storage {

// Owns the layout files of the store directory: "layout.json", its backup
// "layout.previous.json" and preserved damaged copies "layout.corrupt.<UUID>.json". An actor:
// every operation hops to the executor it was given and runs there to the end, so loads and
// saves never interleave.
class LayoutStore {
public:
    // The outcome of loading; either way there is a document the launcher can show.
    struct LoadResult {
        enum class Kind { ready, readOnly };

        // A document that may be changed; `recoveredFromBackup` when it came from the backup.
        static LoadResult ready(core::LayoutDocument document, bool recoveredFromBackup);
        // A document that must not be changed, and why.
        static LoadResult readOnly(core::LayoutDocument document, core::LauncherError reason);

        friend bool operator==(const LoadResult&, const LoadResult&) = default;

        Kind kind = Kind::ready;
        core::LayoutDocument document = {};
        bool recoveredFromBackup = false;                         // ready only
        std::optional<core::LauncherError> reason = std::nullopt; // readOnly only
    };

    // The outcome of decoding bytes: a validated document, or why there is none.
    struct DecodeResult {
        // A validated document of the current schema.
        static DecodeResult success(core::LayoutDocument document);
        // Why the bytes are not a usable document.
        static DecodeResult failure(core::LauncherError error);

        bool isSuccess() const { return document.has_value(); }

        friend bool operator==(const DecodeResult&, const DecodeResult&) = default;

        std::optional<core::LayoutDocument> document = std::nullopt;
        std::optional<core::LauncherError> error = std::nullopt;
    };

    // A read-only store for the layout files in `directory`; touches no file. `onDiagnostic`
    // hears of a save whose durability could not be confirmed, on `executor`.
    LayoutStore(std::filesystem::path directory, base::FileSystem& fileManager,
                base::Executor& executor, StoreDiagnosticHandler onDiagnostic = {});
    LayoutStore(const LayoutStore&) = delete;
    LayoutStore& operator=(const LayoutStore&) = delete;

    // Opens or closes the store for writing.
    base::Task<void> configureWritePolicy(StoreWritePolicy policy);
    // Loads the best document on disk, falling back to the backup, and says whether it may be
    // changed.
    base::Task<LoadResult> load();
    // Writes `document` if it is at `expectedRevision`, the revision on disk; returns the new
    // revision.
    base::Task<std::uint64_t> save(core::LayoutDocument document, std::uint64_t expectedRevision);

    // Pretty-printed JSON with sorted keys; throws LauncherError(storageFailure) for a document
    // that cannot be written faithfully.
    static base::Bytes encodeDocument(const core::LayoutDocument& document);
    // The validated document in `bytes`; a schema-1 document comes back as schema 2.
    static DecodeResult decodeDocument(const base::Bytes& bytes);

    // The document of a first run: one empty main page, revision 0.
    static core::LayoutDocument emptyDocument();

private:
    using Files = RecoverableFiles<core::LayoutDocument>;

    LoadResult loadNow();
    LoadResult recoverFromPrevious(std::optional<base::Bytes> mainBytes);
    std::uint64_t saveNow(core::LayoutDocument document, std::uint64_t expectedRevision);
    static Files::Decoded decodeForFiles(const base::Bytes& bytes);

    Files files_ = {};
    StoreWritePolicy writePolicy_ = StoreWritePolicy::readOnly;
    std::optional<core::LauncherError> loadConfirmedReadOnlyReason_ = std::nullopt;
    std::uint64_t currentRevision_ = 0;
    std::optional<base::Bytes> pendingCorruptMainBytes_ = std::nullopt;
    // Damaged main bytes preserved by a save that failed at a later step.
    std::optional<base::Bytes> preservedCorruptMainBytes_ = std::nullopt;
    // The bytes of the last successful save: the next save need not decode its own file again.
    std::optional<base::Bytes> lastSavedMainBytes_ = std::nullopt;
    base::Executor* executor_ = nullptr; // not owned; outlives the store
    StoreDiagnosticHandler onDiagnostic_ = {};
};

} // namespace velmora::storage
