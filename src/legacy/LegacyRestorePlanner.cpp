/*
 * Builds a replacement document in two passes over one catalog. The first walks the earlier pages
 * in order, swaps bundle identifiers for the ids of installed applications and drops what is no
 * longer there. The second hands every application not yet placed to LayoutReconciliation for
 * appending. The `used` set links the passes: an id enters it when it is placed or queued, so no
 * application gets a second place.
 */
#include "legacy/LegacyRestorePlanner.h"

#include "base/Localized.h"
#include "base/Uuid.h"
#include "core/model/AppIDSet.h"
#include "core/model/AppRecord.h"
#include "core/model/LayoutFolder.h"
#include "core/model/LayoutItem.h"
#include "core/model/LayoutPage.h"
#include "core/model/LayoutReconciliation.h"
#include "core/model/ReconcileDiagnostics.h"
#include "legacy/LegacyCatalogIndex.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::legacy {
namespace {

// The folder pages for `members`, 28 to a page, in order.
std::vector<core::FolderPage> folderPages(std::vector<std::string> members) {
    std::vector<core::FolderPage> pages;
    // With 60 members and 28 to a page, the slices are 0 to 28, 28 to 56 and 56 to 60. No members
    // give no pages. The strings are moved out, which is fine because `members` is this function's
    // own copy.
    for (std::size_t start = 0; start < members.size(); start += core::LayoutFolder::pageCapacity) {
        const std::size_t end = std::min(members.size(), start + core::LayoutFolder::pageCapacity);
        pages.push_back(core::FolderPage{
            base::Uuid::random(),
            {std::make_move_iterator(members.begin() + static_cast<std::ptrdiff_t>(start)),
             std::make_move_iterator(members.begin() + static_cast<std::ptrdiff_t>(end))}});
    }
    return pages;
}

} // namespace

core::LayoutDocument LegacyRestorePlanner::document(const LegacyLayout& layout,
                                                    const core::CatalogSnapshot& catalog,
                                                    std::int64_t capacity) {
    // A capacity of 0 or less becomes 1. The value is used only when the remaining applications
    // are appended.
    const std::int64_t pageCapacity = std::max<std::int64_t>(capacity, 1);
    const LegacyCatalogIndex index(catalog);
    core::AppIDSet used;
    // The installed application an earlier entry stands for, the first time it comes up.
    const auto resolve = [&](const std::string& bundleID) -> std::optional<std::string> {
        const core::AppRecord* record = index.find(bundleID);
        // The null test must come first, since the insertion reads the record. The first mention
        // of an application wins: if it sits on a page and again in a later folder, the folder
        // leaves it out.
        if (record == nullptr || !used.insert(record->id).second) {
            return std::nullopt;
        }
        return record->id;
    };

    core::LayoutDocument document;
    document.schemaVersion = core::LayoutDocument::currentSchemaVersion;
    document.revision = 0;
    for (const LegacyLayout::Page& earlierPage : layout.pages) {
        core::LayoutPage page{base::Uuid::random(), {}};
        for (const LegacyLayout::Entry& entry : earlierPage) {
            if (entry.isApp()) {
                if (std::optional<std::string> appID = resolve(entry.bundleID())) {
                    // An entry that does not resolve leaves no gap; the items after it move up.
                    page.items.push_back(core::LayoutItem::app(std::move(*appID)));
                }
                continue;
            }
            std::vector<std::string> members;
            for (const std::string& bundleID : entry.bundleIDs()) {
                if (std::optional<std::string> appID = resolve(bundleID)) {
                    members.push_back(std::move(*appID));
                }
            }
            // A folder is kept with even one member left, but not with none.
            if (members.empty()) {
                continue;
            }
            core::LayoutFolder folder{base::Uuid::random(),
                                      entry.name().empty() ? base::localized("Folder")
                                                           : entry.name(),
                                      core::FolderRole::user, folderPages(std::move(members))};
            // The page refers to the folder only by id, while the folder itself goes into the
            // document's own list. The id has to be read before the folder is moved away.
            page.items.push_back(core::LayoutItem::folder(folder.id));
            document.folders.push_back(std::move(folder));
        }
        // Pages left without items are dropped, so three earlier pages whose second has nothing
        // installed become two.
        if (!page.items.empty()) {
            document.pages.push_back(std::move(page));
        }
    }
    // Guarantees at least one page, even for a layout of which nothing is installed.
    if (document.pages.empty()) {
        document.pages.push_back(core::LayoutPage{base::Uuid::random(), {}});
    }

    // A catalog listing one id twice would otherwise place it twice; the first record wins.
    std::vector<core::AppRecord> remaining;
    // Applications placed above are already in `used`, so the same test skips them; the others
    // keep catalog order.
    for (const core::AppRecord& record : catalog.apps) {
        if (used.insert(record.id).second) {
            remaining.push_back(record);
        }
    }
    // The call needs somewhere to report to; the result is not read here.
    core::ReconcileDiagnostics discarded;
    core::LayoutReconciliation::appendInFirstLayoutOrder(remaining, document, pageCapacity,
                                                         std::nullopt, discarded);
    return document;
}

} // namespace velmora::legacy
