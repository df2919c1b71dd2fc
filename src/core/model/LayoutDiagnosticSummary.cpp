/*
 * Condenses the state of the layout into one line of fields. The first group is read from the
 * document and the flags; the second needs the catalog and sets the document's applications
 * against the installed ones. Both ways out write the same keys in the same order, so a key added
 * to one branch belongs in the other too.
 */
#include "core/model/LayoutDiagnosticSummary.h"

#include "base/DiagnosticLine.h"
#include "base/NumberFormat.h"
#include "core/model/AppIDSet.h"
#include "core/model/LayoutProjection.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velmora::core {
namespace {

// Counts places in folders whether or not the application is installed; main-page applications are
// not included.
std::size_t storedMembers(const LayoutDocument& document) {
    std::size_t count = 0;
    for (const LayoutFolder& folder : document.folders) {
        count += folder.memberCount();
    }
    return count;
}

// The installed part of storedMembers, counted place by place over the same folders, so it never
// exceeds that number.
std::size_t installedMembers(const LayoutDocument& document, const AppIDSet& installed) {
    std::size_t count = 0;
    for (const LayoutFolder& folder : document.folders) {
        for (const FolderPage& page : folder.pages) {
            count += static_cast<std::size_t>(
                std::count_if(page.appIDs.begin(), page.appIDs.end(),
                              [&](const std::string& id) { return installed.contains(id); }));
        }
    }
    return count;
}

} // namespace

std::string LayoutDiagnosticSummary::text(const LayoutDocument& committed,
                                          const std::optional<LayoutDocument>& draft, Flags flags,
                                          const std::optional<CatalogSnapshot>& catalog) {
    // Binds to the caller's object in either case, so no document is copied.
    const LayoutDocument& document = draft ? *draft : committed;
    // The summary is a run of fields; its first field stands where an event word would.
    base::DiagnosticLine line("schema=" + base::numberFormat::decimal(document.schemaVersion));
    // The revision comes from the committed document even while a draft is open; the counts that
    // follow describe the draft.
    line.add("revision", committed.revision)
        .add("editing", draft.has_value())
        .add("readOnly", flags.isReadOnly)
        .add("retry", flags.needsPersistenceRetry)
        .add("pages", document.pages.size())
        .add("folders", document.folders.size())
        .add("storedMembers", storedMembers(document));

    if (!catalog) {
        for (std::string_view key : {"visibleMembers", "missingReferences", "missingOnlyFolders",
                                     "catalogGeneration", "catalogApps"}) {
            line.add(key, "unknown");
        }
        return line.text();
    }

    AppIDSet installed;
    installed.reserve(catalog->apps.size());
    for (const AppRecord& record : catalog->apps) {
        installed.insert(record.id);
    }
    // A set over main pages and folders, so missingReferences counts distinct applications and has
    // a wider scope than the member counts. With a on a main page, b and c in one folder, and a
    // and b installed, storedMembers is 2, visibleMembers 1 and missingReferences 1.
    const AppIDSet stored = document.allAppIDs();
    const auto missing = std::count_if(stored.begin(), stored.end(), [&](const std::string& id) {
        return !installed.contains(id);
    });
    const auto visibleFolderIDs = LayoutProjection::visibleFolderIDs(document, installed);
    const auto visibleFolders = std::count_if(
        document.folders.begin(), document.folders.end(),
        [&](const LayoutFolder& folder) { return visibleFolderIDs.contains(folder.id); });

    // The folder count is cast to a signed type to match what count_if returns. Three folders of
    // which two are visible give missingOnlyFolders=1.
    line.add("visibleMembers", installedMembers(document, installed))
        .add("missingReferences", missing)
        .add("missingOnlyFolders",
             static_cast<std::ptrdiff_t>(document.folders.size()) - visibleFolders)
        .add("catalogGeneration", catalog->generation)
        .add("catalogApps", catalog->apps.size());
    return line.text();
}

} // namespace velmora::core
