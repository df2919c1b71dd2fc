/*
 * Adds applications to a layout in a fixed order: the regular ones by folded name at the end of
 * the main pages, then the games by folded name into the games folder. That folder is found by its
 * role and created with the first game if there is none. Placement and overflow are left to
 * LayoutMutationAlgorithms, and the diagnostics count what was added.
 */
#include "core/model/LayoutReconciliation.h"

#include "base/Localized.h"
#include "base/Unicode.h"
#include "core/model/GameCategory.h"
#include "core/model/LayoutMutationAlgorithms.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace velmora::core {
namespace {

// Such a record is counted in the diagnostics but placed with the regular applications; only
// isAppStoreGame leads to the games folder.
bool isUnconfirmedGame(const AppRecord& record) {
    return !record.isAppStoreGame && record.categoryType &&
           GameCategory::isGame(*record.categoryType);
}

// Matches the role, not the name, so a renamed folder is still found. The pointer goes into
// document.folders and is valid only until that vector changes.
LayoutFolder* gamesFolder(LayoutDocument& document) {
    const auto found =
        std::find_if(document.folders.begin(), document.folders.end(),
                     [](const LayoutFolder& folder) { return folder.role == FolderRole::games; });
    return found == document.folders.end() ? nullptr : &*found;
}

} // namespace

LayoutReconciliation::FirstLayoutKey LayoutReconciliation::firstLayoutKey(const AppRecord& record) {
    return {base::unicode::folded(record.displayName), record.id};
}

bool LayoutReconciliation::precedesInFirstLayout(const FirstLayoutKey& a, const FirstLayoutKey& b) {
    // Folded names are NFC, and UTF-8 compared byte by byte orders by code point.
    if (a.foldedName != b.foldedName) {
        return a.foldedName < b.foldedName;
    }
    return a.id < b.id;
}

void LayoutReconciliation::appendInFirstLayoutOrder(std::span<const AppRecord> records,
                                                    LayoutDocument& document, std::int64_t capacity,
                                                    InstalledApps installed,
                                                    ReconcileDiagnostics& diagnostics) {
    // The key is folded once per record instead of at every comparison. The record is only pointed
    // to, so `records` must stay alive during the call.
    struct Keyed {
        FirstLayoutKey key;
        const AppRecord* record = nullptr;
    };
    std::vector<Keyed> sorted;
    sorted.reserve(records.size());
    for (const AppRecord& record : records) {
        sorted.push_back({firstLayoutKey(record), &record});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        return precedesInFirstLayout(a.key, b.key);
    });

    for (const Keyed& entry : sorted) {
        if (entry.record->isAppStoreGame) {
            continue;
        }
        if (isUnconfirmedGame(*entry.record)) {
            ++diagnostics.unconfirmedGames;
        }
        LayoutMutationAlgorithms::appendToMainPages(document, LayoutItem::app(entry.record->id), capacity,
                                           installed);
        ++diagnostics.appendedRegular;
    }
    // A second pass, so that a newly created games folder lands after the regular applications.
    // Games Chess and Go with regular Mail and Zip give Mail, Zip, then a folder holding Chess,
    // Go.
    for (const Keyed& entry : sorted) {
        if (!entry.record->isAppStoreGame) {
            continue;
        }
        appendToGamesFolder(document, entry.record->id, capacity, installed);
        ++diagnostics.appendedGames;
    }
}

void LayoutReconciliation::appendToGamesFolder(LayoutDocument& document, const std::string& appID,
                                               std::int64_t capacity, InstalledApps installed) {
    if (LayoutFolder* folder = gamesFolder(document)) {
        if (folder->pages.empty()) {
            // Not a valid folder, but the game must not be lost.
            folder->pages.push_back(FolderPage{base::Uuid::random(), {}});
        }
        // The folder needs a page by now: without visible members the position is page 0, index 0,
        // and that page is indexed next.
        const LayoutMutationAlgorithms::Position position =
            LayoutMutationAlgorithms::folderAppendPosition(*folder, installed);
        std::vector<std::string>& ids = folder->pages[position.page].appIDs;
        assert(position.index <= ids.size());
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(position.index), appID);
        const auto folderIndex = static_cast<std::size_t>(folder - document.folders.data());
        // Runs after the insertion. If the page already showed 28 members, the new one is the 29th
        // and moves to the front of the next page. `ids` must not be used afterwards, as added
        // pages can move it.
        LayoutMutationAlgorithms::spillFolderPages(document, folderIndex, position.page, installed);
        return;
    }

    LayoutFolder folder{base::Uuid::random(),
                        base::localized("Games"),
                        FolderRole::games,
                        {FolderPage{base::Uuid::random(), {appID}}}};
    const base::Uuid folderID = folder.id;
    // The folder is stored before its item is placed, because an item's visibility is judged
    // against the document. Its id was copied beforehand, as `folder` is moved from here.
    document.folders.push_back(std::move(folder));
    LayoutMutationAlgorithms::appendToMainPages(document, LayoutItem::folder(folderID), capacity, installed);
}

} // namespace velmora::core
