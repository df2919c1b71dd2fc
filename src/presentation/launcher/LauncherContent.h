#pragma once

#include "base/Uuid.h"
#include "catalog/SearchIndex.h"
#include "core/model/AppDates.h"
#include "core/model/AppIDSet.h"
#include "core/model/AppRecord.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"
#include "core/model/LayoutItem.h"
#include "presentation/launcher/DisplayOptions.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::presentation {

// What the launcher shows and what it shows it from: the catalog in use with its search index,
// a newer catalog held back while the user edits or drags, the display options, the dates of
// the date orders, and the scene content rebuilt from the layout on every render. A plain model
// without views.
class LauncherContent {
public:
    // A page of the main surface: its items in order.
    using Page = std::vector<core::LayoutItem>;
    // What became of an offered catalog.
    enum class CatalogOffer { ignored, heldBack, taken };

    // Offers `snapshot`. One older than the newest already seen (in use or held back) is
    // ignored, so an out-of-order delivery never replaces a newer one; an equal generation is
    // taken. With `holdBack` it waits as the deferred catalog; otherwise it becomes the catalog
    // in use and any deferred one is dropped.
    CatalogOffer offerCatalog(core::CatalogSnapshot snapshot, bool holdBack);
    // Removes and answers the deferred catalog when it is still newer than the one in use; a
    // stale one is dropped and nothing is answered.
    std::optional<core::CatalogSnapshot> takeDeferredCatalog();

    // The catalog in use and the one held back.
    const std::optional<core::CatalogSnapshot>& catalog() const { return catalog_; }
    const std::optional<core::CatalogSnapshot>& deferredCatalog() const { return deferredCatalog_; }
    // The catalog's record of `appID`, or null.
    const core::AppRecord* app(std::string_view appID) const;
    // The identifiers of the catalog in use (empty without one).
    const core::AppIDSet& installed() const { return installed_; }

    // The display options; false when `options` equals them.
    const DisplayOptions& displayOptions() const { return displayOptions_; }
    bool setDisplayOptions(DisplayOptions options);
    // The dates of the date orders; false when `dates` equals them.
    const core::AppDatesByID& appDates() const { return appDates_; }
    bool setAppDates(core::AppDatesByID dates);

    // Rebuilds the scene content from `document` for a search of `query`; `extraPageID`, when
    // given, appends an empty main page (offered while a drag wants a new page).
    void rebuild(const core::LayoutDocument& document, const std::string& query,
                 std::optional<base::Uuid> extraPageID, std::int64_t folderColumns);
    // The content of the last rebuild.
    const LauncherSceneReducer::Content& content() const { return content_; }
    // The pages the main surface shows: the search results cut into pages during a search,
    // else the main screens; never none.
    std::vector<Page> surfacePages(const std::string& query) const;
    // How many pages surfacePages answers.
    std::int64_t surfacePageCount(const std::string& query) const;

private:
    void take(core::CatalogSnapshot snapshot);

    std::optional<core::CatalogSnapshot> catalog_ = std::nullopt;
    std::optional<core::CatalogSnapshot> deferredCatalog_ = std::nullopt;
    catalog::SearchIndex searchIndex_ = {};
    std::unordered_map<std::string_view, const core::AppRecord*> appsByID_ = {}; // into catalog_
    core::AppIDSet installed_ = {};
    DisplayOptions displayOptions_ = {};
    core::AppDatesByID appDates_ = {};
    LauncherSceneReducer::Content content_ = {};
};

} // namespace velmora::presentation
