/*
 * Builds the list of screens for a layout from the document, the installed applications and the
 * sort mode. The custom mode cuts each stored page separately, so page boundaries survive. The
 * sorted modes gather entries from all pages into one list, sort it and cut it into full screens;
 * by name a folder stays one entry, by date it is replaced by its members. The entries only borrow
 * their text, so the name table and locally folded names must live until the cut has copied the
 * items out.
 */
#include "core/model/LayoutProjection.h"

#include "base/Unicode.h"
#include "core/model/ItemVisibility.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora::core {
namespace {

// One item to sort, with what its order depends on worked out once. The views point into the
// document, the catalog's name table or the call's own folded names, all of which outlive it.
struct SortEntry {
    std::string_view foldedName;
    // Breaks ties between equal names, which keeps the order independent of where the items are
    // stored. For a member of a dissolved folder it is also the id from which the screen's item is
    // built.
    std::string_view key; // application id, or folder UUID text
    std::optional<base::WallTime> date = std::nullopt;
    const LayoutItem* item = nullptr; // in the document; null for an application of a folder
};

// Names folded during one call (folders, and applications the catalog does not know); a deque,
// so that views of earlier ones stay valid.
using LocalNames = std::deque<std::string>;

// Without this clamp a grid of -3 × -4 would pass as a capacity of 12; clamped, the product is 0
// and capacity() raises it to 1.
std::int64_t nonNegative(std::int64_t value) {
    return std::max<std::int64_t>(value, 0);
}

// The names are views into `document`, not copies. If a folder id occurs twice, emplace keeps the
// first name.
std::unordered_map<base::Uuid, std::string_view> folderNames(const LayoutDocument& document) {
    std::unordered_map<base::Uuid, std::string_view> names;
    for (const LayoutFolder& folder : document.folders) {
        names.emplace(folder.id, folder.name);
    }
    return names;
}

// The folded display name of `appID`; an id without a record sorts by the id itself.
std::string_view foldedAppName(const std::string& appID, const CatalogNames::Table& names,
                               LocalNames& local) {
    if (const std::string* folded = names.folded(appID)) {
        return *folded;
    }
    return local.emplace_back(base::unicode::folded(appID));
}

// Folded names are NFC, and UTF-8 compared byte by byte orders by code point.
bool precedesByName(const SortEntry& a, const SortEntry& b) {
    if (a.foldedName != b.foldedName) {
        // string_view compares chars as unsigned bytes, so multi-byte characters sort after ASCII
        // even where char is signed.
        return a.foldedName < b.foldedName;
    }
    return a.key < b.key;
}

// Newest first; undated entries after every dated one; then by name.
bool precedesByDate(const SortEntry& a, const SortEntry& b) {
    // Presence is compared before value, so the dates are read only when both entries have one.
    // Entries dated 5, none and 9 come out as 9, 5, none; two undated entries fall through to the
    // name.
    if (a.date.has_value() != b.date.has_value()) {
        return a.date.has_value();
    }
    if (a.date && *a.date != *b.date) {
        return *a.date > *b.date;
    }
    return precedesByName(a, b);
}

// The sorted entries in screens of `capacity`, the way the sorted modes show them.
std::vector<ProjectedScreen> chunked(const std::vector<SortEntry>& entries, std::size_t capacity) {
    std::vector<ProjectedScreen> screens;
    // Division rounded up: 50 entries at capacity 35 give 84 / 35, so 2 screens. The capacity must
    // not be 0.
    screens.reserve((entries.size() + capacity - 1) / capacity);
    for (std::size_t start = 0; start < entries.size();) {
        // At least 1 here, since start is below the size and the capacity is at least 1; the loop
        // relies on this to advance. The last screen takes the remainder.
        const std::size_t count = std::min(entries.size() - start, capacity);
        ProjectedScreen screen;
        screen.items.reserve(count);
        for (std::size_t i = start; i < start + count; ++i) {
            const SortEntry& entry = entries[i];
            screen.items.push_back(entry.item != nullptr ? *entry.item
                                                         : LayoutItem::app(std::string(entry.key)));
        }
        screens.push_back(std::move(screen));
        start += count;
    }
    return screens;
}

// Each page is filtered first and cut afterwards, so hidden items take no room. A page with 50
// visible items at capacity 35 gives a screen of 35 starting at 0 and one of 15 starting at 35;
// the next page begins a new screen. A page without visible items gives none.
std::vector<ProjectedScreen> customScreens(const LayoutDocument& document,
                                           const ItemVisibility& visibility, std::size_t capacity) {
    std::vector<ProjectedScreen> screens;
    for (const LayoutPage& page : document.pages) {
        std::vector<LayoutItem> visible;
        std::copy_if(page.items.begin(), page.items.end(), std::back_inserter(visible),
                     [&](const LayoutItem& item) { return visibility.isVisible(item); });
        for (std::size_t start = 0; start < visible.size();) {
            const std::size_t count = std::min(visible.size() - start, capacity);
            // The second field is true for the later pieces of a page. The offset counts visible
            // items, not stored ones, so it is no index into page.items.
            screens.push_back(ProjectedScreen{
                page.id, start != 0, static_cast<std::int64_t>(start),
                std::vector<LayoutItem>(visible.begin() + start, visible.begin() + start + count)});
            start += count;
        }
    }
    return screens;
}

std::vector<ProjectedScreen> nameScreens(const LayoutDocument& document,
                                         const ItemVisibility& visibility,
                                         const CatalogNames::Table& names, std::size_t capacity) {
    const auto folders = folderNames(document);
    // Must outlive the sort and the cut, because entries hold views into its strings.
    LocalNames local;
    std::vector<SortEntry> entries;
    for (const LayoutPage& page : document.pages) {
        for (const LayoutItem& item : page.items) {
            if (!visibility.isVisible(item)) {
                continue;
            }
            if (item.isApp()) {
                entries.push_back(
                    {foldedAppName(item.appID(), names, local), item.appID(), std::nullopt, &item});
                continue;
            }
            const auto folder = folders.find(item.folderID());
            const std::string_view name =
                folder == folders.end() ? std::string_view() : folder->second;
            const std::string_view folded = local.emplace_back(base::unicode::folded(name));
            // The UUID text is kept in `local` as well, since the entry stores only a view. Adding
            // it leaves the view of the folded name valid, as a deque does not move its elements
            // when it grows at the end.
            entries.push_back(
                {folded, local.emplace_back(item.folderID().text()), std::nullopt, &item});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), precedesByName);
    return chunked(entries, capacity);
}

// Needs no ItemVisibility: an application missing from the name table is dropped in `add`, and
// folders themselves are never listed.
std::vector<ProjectedScreen> dateScreens(const LayoutDocument& document,
                                         const CatalogNames::Table& names, SortMode sort,
                                         const AppDatesByID& dates, std::size_t capacity) {
    // Folders are dissolved: every application is listed flat, in page order.
    std::unordered_map<base::Uuid, const LayoutFolder*> folders;
    for (const LayoutFolder& folder : document.folders) {
        folders.emplace(folder.id, &folder);
    }
    std::vector<SortEntry> entries;
    const auto add = [&](const std::string& appID, const LayoutItem* item) {
        const std::string* folded = names.folded(appID); // of every installed application
        if (folded == nullptr) {
            return;
        }
        std::optional<base::WallTime> date;
        // An application without a record, or whose record lacks the date asked for, stays undated
        // and so sorts after the dated ones.
        if (const auto found = dates.find(appID); found != dates.end()) {
            date = sort == SortMode::dateAdded ? found->second.added : found->second.lastOpened;
        }
        entries.push_back({*folded, appID, date, item});
    };
    for (const LayoutPage& page : document.pages) {
        for (const LayoutItem& item : page.items) {
            if (item.isApp()) {
                add(item.appID(), &item);
                continue;
            }
            const auto folder = folders.find(item.folderID());
            if (folder == folders.end()) {
                continue;
            }
            for (const FolderPage& folderPage : folder->second->pages) {
                for (const std::string& appID : folderPage.appIDs) {
                    // A folder member has no LayoutItem of its own in the document, hence the
                    // null; chunked() then creates one from the id.
                    add(appID, nullptr);
                }
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(), precedesByDate);
    return chunked(entries, capacity);
}

} // namespace

std::vector<ProjectedScreen> LayoutProjection::screens(const LayoutDocument& document,
                                                       const CatalogSnapshot& catalog,
                                                       GridSize grid, SortMode sort,
                                                       const AppDatesByID& dates) {
    // Held for the whole call, because the sort entries keep views into this table.
    const std::shared_ptr<const CatalogNames::Table> names = catalog.names.of(catalog.apps);
    const ItemVisibility visibility(document, names->ids());
    // capacity() never gives less than 1, which the cutting loops depend on.
    const auto screenCapacity = static_cast<std::size_t>(capacity(grid));

    std::vector<ProjectedScreen> result;
    switch (sort) {
    case SortMode::custom:
        result = customScreens(document, visibility, screenCapacity);
        break;
    case SortMode::name:
        result = nameScreens(document, visibility, *names, screenCapacity);
        break;
    case SortMode::dateAdded:
    case SortMode::lastOpened:
        result = dateScreens(document, *names, sort, dates, screenCapacity);
        break;
    }

    // Nothing was visible. In the custom mode the single empty screen carries the first stored
    // page's id, so it still refers to a real page; the sorted modes leave pageID at its default.
    if (result.empty()) {
        ProjectedScreen empty;
        if (sort == SortMode::custom && !document.pages.empty()) {
            empty.pageID = document.pages.front().id;
        }
        result.push_back(std::move(empty));
    }
    return result;
}

std::vector<ProjectedScreen>
LayoutProjection::screens(const LayoutDocument& document,
                          const std::optional<CatalogSnapshot>& catalog, GridSize grid,
                          SortMode sort, const AppDatesByID& dates) {
    if (catalog) {
        // Dereferencing gives a CatalogSnapshot, which selects the overload above rather than this
        // one again.
        return screens(document, *catalog, grid, sort, dates);
    }
    return screens(document, CatalogSnapshot{}, grid, sort, dates);
}

// One installed member on any page is enough, and the search of a folder stops at the first one
// found.
std::unordered_set<base::Uuid> LayoutProjection::visibleFolderIDs(const LayoutDocument& document,
                                                                  const AppIDSet& installed) {
    std::unordered_set<base::Uuid> visible;
    for (const LayoutFolder& folder : document.folders) {
        const bool holdsInstalled =
            std::any_of(folder.pages.begin(), folder.pages.end(), [&](const FolderPage& page) {
                return std::any_of(page.appIDs.begin(), page.appIDs.end(),
                                   [&](const std::string& id) { return installed.contains(id); });
            });
        if (holdsInstalled) {
            visible.insert(folder.id);
        }
    }
    return visible;
}

std::int64_t LayoutProjection::capacity(GridSize grid) {
    const std::int64_t columns = nonNegative(grid.columns);
    const std::int64_t rows = nonNegative(grid.rows);
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // Dividing avoids the overflow that multiplying first would cause; the zero test guards the
    // division. With 2 rows, any column count above largest / 2 saturates.
    if (rows != 0 && columns > largest / rows) {
        return largest;
    }
    // A grid of 7 × 5 gives 35; one with no columns or no rows gives 1.
    return std::max<std::int64_t>(1, columns * rows);
}

} // namespace velmora::core
