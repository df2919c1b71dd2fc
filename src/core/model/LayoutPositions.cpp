/*
 * Translates between the order the user sees and the order that is stored. One function filters a
 * folder's stored pages down to their installed members; the other walks a container's stored
 * entries to find where a visible index falls. That walk first resolves the container, giving
 * nothing if it is missing, then feeds entries to a counter until the target is reached or the
 * entries run out. The document is only read.
 */
#include "core/model/LayoutPositions.h"

#include "core/model/ItemVisibility.h"

#include <algorithm>

namespace velmora::core {
namespace {

// Walks stored entries, counting the visible ones, and answers the stored index of the visible
// entry at `target`, or the number of stored entries when there is none. `target` is only ever
// compared, so the largest integer is a valid "end".
class InsertionCounter {
public:
    // A negative target is raised to 0, the place before the first visible entry.
    explicit InsertionCounter(std::int64_t target) : target_(std::max<std::int64_t>(target, 0)) {}

    // Counts one stored entry; true when the insertion goes right before it.
    bool isInsertionBefore(bool visible) {
        // The test comes before the counting, so hidden entries ahead of the target are already
        // passed. With A visible, h hidden, B visible and target 1, A and h bring stored_ to 2,
        // then B matches: the index is 2, right before B.
        if (visible && visible_ == target_) {
            return true;
        }
        visible_ += visible ? 1 : 0;
        ++stored_;
        return false;
    }

    std::int64_t storedIndex() const { return stored_; }

private:
    std::int64_t target_ = 0;
    std::int64_t visible_ = 0;
    std::int64_t stored_ = 0;
};

bool isExcludedApp(const std::string& appID, const std::optional<std::string>& excludingApp,
                   const AppIDSet& excludingApps) {
    return (excludingApp && *excludingApp == appID) || excludingApps.contains(appID);
}

} // namespace

std::vector<FolderPage> LayoutPositions::visibleFolderPages(const LayoutFolder& folder,
                                                            const AppIDSet& catalog) {
    std::vector<FolderPage> pages;
    for (const FolderPage& page : folder.pages) {
        FolderPage visible{page.id, {}};
        std::copy_if(page.appIDs.begin(), page.appIDs.end(), std::back_inserter(visible.appIDs),
                     [&](const std::string& id) { return catalog.contains(id); });
        if (!visible.appIDs.empty()) {
            pages.push_back(std::move(visible));
        }
    }
    // Reached when no member is installed. A folder without stored pages gets a random id, which
    // differs from call to call.
    if (pages.empty()) {
        pages.push_back(
            FolderPage{folder.pages.empty() ? base::Uuid::random() : folder.pages.front().id, {}});
    }
    return pages;
}

std::optional<std::int64_t> LayoutPositions::persistentInsertionIndex(
    const LayoutDocument& document, const ContainerID& container, std::int64_t visibleIndex,
    const AppIDSet& catalog, const std::optional<std::string>& excludingApp,
    const AppIDSet& excludingApps, const std::optional<base::Uuid>& excludingFolder) {
    InsertionCounter counter(visibleIndex);

    if (container.isFolderPage()) {
        const auto folder =
            std::find_if(document.folders.begin(), document.folders.end(),
                         [&](const LayoutFolder& f) { return f.id == *container.folderID(); });
        if (folder == document.folders.end()) {
            return std::nullopt;
        }
        const auto page =
            std::find_if(folder->pages.begin(), folder->pages.end(),
                         [&](const FolderPage& p) { return p.id == container.pageID(); });
        if (page == folder->pages.end()) {
            return std::nullopt;
        }
        for (const std::string& id : page->appIDs) {
            // Excluded entries never reach the counter, so the index fits the list left after
            // their removal: moving A within A, B, C to visible index 1 skips A, counts B and
            // stops at C with index 1.
            if (isExcludedApp(id, excludingApp, excludingApps)) {
                continue;
            }
            if (counter.isInsertionBefore(catalog.contains(id))) {
                break;
            }
        }
        return counter.storedIndex();
    }

    const auto page = std::find_if(document.pages.begin(), document.pages.end(),
                                   [&](const LayoutPage& p) { return p.id == container.pageID(); });
    if (page == document.pages.end()) {
        return std::nullopt;
    }
    const ItemVisibility visibility(document, catalog);
    for (const LayoutItem& item : page->items) {
        // A folder item is matched by its own id alone; excluded applications are not looked for
        // among its members.
        const bool excluded = item.isApp()
                                  ? isExcludedApp(item.appID(), excludingApp, excludingApps)
                                  : excludingFolder && *excludingFolder == item.folderID();
        if (excluded) {
            continue;
        }
        if (counter.isInsertionBefore(visibility.isVisible(item))) {
            break;
        }
    }
    return counter.storedIndex();
}

} // namespace velmora::core
