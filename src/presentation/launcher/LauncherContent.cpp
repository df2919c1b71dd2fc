/*
 * Holds the launcher's data and derives from it the content that a render shows. An offered
 * catalog is either taken, which rebuilds the search index and lookups, or parked until
 * takeDeferredCatalog hands it back. New catalogs, options and dates do not reach the scene
 * content by themselves: rebuild must run afterwards. The page queries then read that last rebuilt
 * content.
 */
#include "presentation/launcher/LauncherContent.h"

#include "core/model/LayoutPositions.h"
#include "core/model/LayoutProjection.h"

#include <algorithm>
#include <utility>

namespace velmora::presentation {

LauncherContent::CatalogOffer LauncherContent::offerCatalog(core::CatalogSnapshot snapshot,
                                                            bool holdBack) {
    std::optional<std::uint64_t> newest;
    for (const auto* known : {&catalog_, &deferredCatalog_}) {
        if (*known) {
            newest = std::max(newest.value_or(0), (*known)->generation);
        }
    }
    // With generation 5 in use and 7 held back, 6 is ignored while another 7 is accepted.
    if (newest && snapshot.generation < *newest) {
        return CatalogOffer::ignored;
    }
    if (holdBack) {
        deferredCatalog_ = std::move(snapshot);
        return CatalogOffer::heldBack;
    }
    take(std::move(snapshot));
    return CatalogOffer::taken;
}

std::optional<core::CatalogSnapshot> LauncherContent::takeDeferredCatalog() {
    // The slot is emptied whatever the outcome. The answered catalog is not put in use here; the
    // caller has to offer it again. An equal generation is answered too.
    std::optional<core::CatalogSnapshot> deferred = std::exchange(deferredCatalog_, std::nullopt);
    if (deferred && catalog_ && deferred->generation < catalog_->generation) {
        return std::nullopt;
    }
    return deferred;
}

// The lookup's keys and pointers refer into the stored catalog, so the catalog is put in place
// first and the lookup refilled from it. Changing the catalog anywhere else would leave them
// dangling, and a record obtained from app is good only until the next call.
void LauncherContent::take(core::CatalogSnapshot snapshot) {
    deferredCatalog_ = std::nullopt;
    catalog_ = std::move(snapshot);
    searchIndex_ = catalog::SearchIndex(*catalog_);
    appsByID_.clear();
    installed_.clear();
    for (const core::AppRecord& record : catalog_->apps) {
        appsByID_.emplace(record.id, &record); // a repeated identifier keeps its first record
        installed_.insert(record.id);
    }
}

const core::AppRecord* LauncherContent::app(std::string_view appID) const {
    const auto found = appsByID_.find(appID);
    return found == appsByID_.end() ? nullptr : found->second;
}

// The result tells the caller whether anything changed and a rebuild is worthwhile.
bool LauncherContent::setDisplayOptions(DisplayOptions options) {
    if (options == displayOptions_) {
        return false;
    }
    displayOptions_ = options;
    return true;
}

bool LauncherContent::setAppDates(core::AppDatesByID dates) {
    if (dates == appDates_) {
        return false;
    }
    appDates_ = std::move(dates);
    return true;
}

void LauncherContent::rebuild(const core::LayoutDocument& document, const std::string& query,
                              std::optional<base::Uuid> extraPageID, std::int64_t folderColumns) {
    // Built aside and moved in at the end, so the previous content stays whole until the new one
    // is complete.
    LauncherSceneReducer::Content next;
    next.mainScreens = core::LayoutProjection::screens(document, catalog_, displayOptions_.grid,
                                                       displayOptions_.sort, appDates_);
    // Appended last, and not during a search, when the main surface shows results instead of
    // screens.
    if (extraPageID && query.empty()) {
        core::ProjectedScreen extra;
        extra.pageID = *extraPageID;
        next.mainScreens.push_back(std::move(extra));
    }
    // Folders that are not visible with the installed applications are left out along with their
    // pages, so looking one up in the content fails.
    const auto visible = core::LayoutProjection::visibleFolderIDs(document, installed_);
    for (const core::LayoutFolder& folder : document.folders) {
        if (visible.contains(folder.id)) {
            next.folders.push_back(folder);
            next.folderPages.emplace(folder.id,
                                     core::LayoutPositions::visibleFolderPages(folder, installed_));
        }
    }
    if (!query.empty() && catalog_) {
        for (const catalog::SearchResult& result : searchIndex_.results(query)) {
            next.searchResults.push_back(result.appID);
        }
    }
    next.mainColumns = displayOptions_.grid.columns;
    next.mainPageCapacity = core::LayoutProjection::capacity(displayOptions_.grid);
    next.folderColumns = folderColumns;
    content_ = std::move(next);
}

// The query only chooses between results and screens, so it should be the one given to the last
// rebuild, which filled the results.
std::vector<LauncherContent::Page> LauncherContent::surfacePages(const std::string& query) const {
    std::vector<Page> pages;
    if (!query.empty()) {
        // At least 1, or the loop below would never advance. With a capacity of 35, 80 results
        // make pages of 35, 35 and 10.
        const auto capacity =
            static_cast<std::size_t>(std::max<std::int64_t>(content_.mainPageCapacity, 1));
        for (std::size_t i = 0; i < content_.searchResults.size(); i += capacity) {
            Page page;
            const std::size_t end = std::min(content_.searchResults.size(), i + capacity);
            for (std::size_t k = i; k < end; ++k) {
                page.push_back(core::LayoutItem::app(content_.searchResults[k]));
            }
            pages.push_back(std::move(page));
        }
    } else {
        for (const core::ProjectedScreen& screen : content_.mainScreens) {
            pages.push_back(screen.items);
        }
    }
    // A search without results still gets one empty page.
    if (pages.empty()) {
        pages.emplace_back();
    }
    return pages;
}

std::int64_t LauncherContent::surfacePageCount(const std::string& query) const {
    std::int64_t count = 0;
    if (!query.empty()) {
        const auto results = static_cast<std::int64_t>(content_.searchResults.size());
        const std::int64_t capacity = std::max<std::int64_t>(content_.mainPageCapacity, 1);
        // Rounds up: 80 results at 35 a page give (80 + 34) / 35 = 3. This must follow the same
        // capacity and minimum as surfacePages, or the count and the pages would disagree.
        count = (results + capacity - 1) / capacity;
    } else {
        count = static_cast<std::int64_t>(content_.mainScreens.size());
    }
    return std::max<std::int64_t>(count, 1);
}

} // namespace velmora::presentation
