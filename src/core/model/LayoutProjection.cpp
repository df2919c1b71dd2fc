#include "core/model/LayoutProjection.h"

#include "base/Unicode.h"
#include "core/model/ItemVisibility.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora::core {
namespace {

using Names = std::unordered_map<std::string_view, std::string_view>;

// One item to sort, with what its order depends on computed once.
struct SortEntry {
    LayoutItem item = LayoutItem::app({});
    std::string foldedName;
    std::string key; // application id, or folder UUID text
    std::optional<base::WallTime> date = std::nullopt;
};

std::int64_t nonNegative(std::int64_t value) {
    return std::max<std::int64_t>(value, 0);
}

// Display names by application id; the first record of an id wins.
Names appNames(const CatalogSnapshot& catalog) {
    Names names;
    names.reserve(catalog.apps.size());
    for (const AppRecord& record : catalog.apps) {
        names.emplace(record.id, record.displayName);
    }
    return names;
}

std::unordered_map<base::Uuid, std::string_view> folderNames(const LayoutDocument& document) {
    std::unordered_map<base::Uuid, std::string_view> names;
    for (const LayoutFolder& folder : document.folders) {
        names.emplace(folder.id, folder.name);
    }
    return names;
}

std::string_view appName(const std::string& appID, const Names& apps) {
    const auto found = apps.find(appID);
    return found == apps.end() ? std::string_view(appID) : found->second;
}

// Folded names are NFC, and UTF-8 compared byte by byte orders by code point.
bool precedesByName(const SortEntry& a, const SortEntry& b) {
    if (a.foldedName != b.foldedName) {
        return a.foldedName < b.foldedName;
    }
    return a.key < b.key;
}

// Newest first; undated entries after every dated one; then by name.
bool precedesByDate(const SortEntry& a, const SortEntry& b) {
    if (a.date.has_value() != b.date.has_value()) {
        return a.date.has_value();
    }
    if (a.date && *a.date != *b.date) {
        return *a.date > *b.date;
    }
    return precedesByName(a, b);
}

// `items` in screens of `capacity`, the way the sorted modes show them.
std::vector<ProjectedScreen> chunked(std::vector<LayoutItem> items, std::size_t capacity) {
    std::vector<ProjectedScreen> screens;
    for (std::size_t start = 0; start < items.size();) {
        const std::size_t count = std::min(items.size() - start, capacity);
        ProjectedScreen screen;
        screen.items.assign(std::make_move_iterator(items.begin() + start),
                            std::make_move_iterator(items.begin() + start + count));
        screens.push_back(std::move(screen));
        start += count;
    }
    return screens;
}

std::vector<ProjectedScreen> customScreens(const LayoutDocument& document,
                                           const ItemVisibility& visibility, std::size_t capacity) {
    std::vector<ProjectedScreen> screens;
    for (const LayoutPage& page : document.pages) {
        std::vector<LayoutItem> visible;
        std::copy_if(page.items.begin(), page.items.end(), std::back_inserter(visible),
                     [&](const LayoutItem& item) { return visibility.isVisible(item); });
        for (std::size_t start = 0; start < visible.size();) {
            const std::size_t count = std::min(visible.size() - start, capacity);
            screens.push_back(ProjectedScreen{
                page.id, start != 0, static_cast<std::int64_t>(start),
                std::vector<LayoutItem>(visible.begin() + start, visible.begin() + start + count)});
            start += count;
        }
    }
    return screens;
}

std::vector<LayoutItem> itemsOf(std::vector<SortEntry>& entries) {
    std::vector<LayoutItem> items;
    items.reserve(entries.size());
    for (SortEntry& entry : entries) {
        items.push_back(std::move(entry.item));
    }
    return items;
}

std::vector<ProjectedScreen> nameScreens(const LayoutDocument& document,
                                         const ItemVisibility& visibility, const Names& apps,
                                         std::size_t capacity) {
    const auto folders = folderNames(document);
    std::vector<SortEntry> entries;
    for (const LayoutPage& page : document.pages) {
        for (const LayoutItem& item : page.items) {
            if (!visibility.isVisible(item)) {
                continue;
            }
            if (item.isApp()) {
                entries.push_back(
                    {item, base::unicode::folded(appName(item.appID(), apps)), item.appID()});
                continue;
            }
            const auto folder = folders.find(item.folderID());
            const std::string_view name =
                folder == folders.end() ? std::string_view() : folder->second;
            entries.push_back({item, base::unicode::folded(name), item.folderID().text()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), precedesByName);
    return chunked(itemsOf(entries), capacity);
}

std::vector<ProjectedScreen> dateScreens(const LayoutDocument& document, const AppIDSet& installed,
                                         const Names& apps, SortMode sort,
                                         const AppDatesByID& dates, std::size_t capacity) {
    // Folders are dissolved: every application is listed flat, in page order.
    std::unordered_map<base::Uuid, const LayoutFolder*> folders;
    for (const LayoutFolder& folder : document.folders) {
        folders.emplace(folder.id, &folder);
    }
    std::vector<std::string_view> ids;
    for (const LayoutPage& page : document.pages) {
        for (const LayoutItem& item : page.items) {
            if (item.isApp()) {
                ids.push_back(item.appID());
                continue;
            }
            const auto folder = folders.find(item.folderID());
            if (folder == folders.end()) {
                continue;
            }
            for (const FolderPage& folderPage : folder->second->pages) {
                ids.insert(ids.end(), folderPage.appIDs.begin(), folderPage.appIDs.end());
            }
        }
    }

    std::vector<SortEntry> entries;
    for (std::string_view id : ids) {
        const std::string appID(id);
        if (!installed.contains(appID)) {
            continue;
        }
        std::optional<base::WallTime> date;
        if (const auto found = dates.find(appID); found != dates.end()) {
            date = sort == SortMode::dateAdded ? found->second.added : found->second.lastOpened;
        }
        entries.push_back(
            {LayoutItem::app(appID), base::unicode::folded(appName(appID, apps)), appID, date});
    }
    std::stable_sort(entries.begin(), entries.end(), precedesByDate);
    return chunked(itemsOf(entries), capacity);
}

} // namespace

std::vector<ProjectedScreen> LayoutProjection::screens(const LayoutDocument& document,
                                                       const CatalogSnapshot& catalog,
                                                       GridSize grid, SortMode sort,
                                                       const AppDatesByID& dates) {
    AppIDSet installed;
    installed.reserve(catalog.apps.size());
    for (const AppRecord& record : catalog.apps) {
        installed.insert(record.id);
    }
    const ItemVisibility visibility(document, installed);
    const Names apps = appNames(catalog);
    const auto screenCapacity = static_cast<std::size_t>(capacity(grid));

    std::vector<ProjectedScreen> result;
    switch (sort) {
    case SortMode::custom:
        result = customScreens(document, visibility, screenCapacity);
        break;
    case SortMode::name:
        result = nameScreens(document, visibility, apps, screenCapacity);
        break;
    case SortMode::dateAdded:
    case SortMode::lastOpened:
        result = dateScreens(document, installed, apps, sort, dates, screenCapacity);
        break;
    }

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
        return screens(document, *catalog, grid, sort, dates);
    }
    return screens(document, CatalogSnapshot{}, grid, sort, dates);
}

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
    if (rows != 0 && columns > largest / rows) {
        return largest;
    }
    return std::max<std::int64_t>(1, columns * rows);
}

} // namespace velmora::core
