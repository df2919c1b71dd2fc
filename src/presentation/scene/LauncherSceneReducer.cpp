/*
 * Moves the launcher from one navigation state to the next: a transition works on a copy of the
 * state and returns it, in some cases with an Effect naming the work left to the view. setQuery()
 * and escape() share the saved search origin, which is written when a search starts and consumed
 * when it ends. Transitions that take no Content cannot check indices, so a restored place may be
 * out of range until sanitize() runs with current content. currentItems() defines what a focus
 * index refers to, and returnKey() and sanitize() both rely on it.
 */
#include "presentation/scene/LauncherSceneReducer.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace velmora::presentation {

namespace {

using Effect = LauncherSceneReducer::Effect;
using Content = LauncherSceneReducer::Content;

// Page arithmetic saturates: a caller passing an extreme delta gets the first or last page.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // The builtin returns true on overflow. That needs operands of the same sign, so the sign of
    // `b` alone tells the direction.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t clampedIndex(std::int64_t index, std::int64_t last) {
    // std::clamp requires the low bound not to exceed the high one, so a negative `last` counts as
    // 0.
    return std::clamp<std::int64_t>(index, 0, std::max<std::int64_t>(last, 0));
}

std::int64_t countOf(std::size_t size) {
    return static_cast<std::int64_t>(size);
}

bool isIndexOf(std::int64_t index, std::size_t size) {
    return index >= 0 && index < countOf(size);
}

std::int64_t pageCapacity(const Content& content) {
    assert(content.mainPageCapacity >= 1);
    // Keeps the division in searchPageCount() defined when assertions are compiled out.
    return std::max<std::int64_t>(content.mainPageCapacity, 1);
}

// At least one result page, even for no results.
std::int64_t searchPageCount(const Content& content) {
    const std::int64_t results = countOf(content.searchResults.size());
    // Rounds up: with a capacity of 35, 35 results give 34 / 35 + 1 = 1 page and 36 give 2.
    return results == 0 ? 1 : (results - 1) / pageCapacity(content) + 1;
}

std::int64_t mainPageCount(const Content& content) {
    // No screens still count as one page, so index 0 stays valid and lastPage() is never negative.
    return std::max<std::int64_t>(countOf(content.mainScreens.size()), 1);
}

// The pointer refers into `content` and must not outlive it; null means the folder has no entry.
const std::vector<core::FolderPage>* folderPagesOf(const Content& content,
                                                   const base::Uuid& folderID) {
    const auto found = content.folderPages.find(folderID);
    return found == content.folderPages.end() ? nullptr : &found->second;
}

std::int64_t lastFolderPage(const Content& content, const base::Uuid& folderID) {
    const std::vector<core::FolderPage>* pages = folderPagesOf(content, folderID);
    return pages == nullptr ? 0 : std::max<std::int64_t>(countOf(pages->size()) - 1, 0);
}

} // namespace

const core::LayoutFolder* LauncherSceneReducer::Content::folder(const base::Uuid& id) const {
    const auto found = std::find_if(folders.begin(), folders.end(),
                                    [&](const core::LayoutFolder& f) { return f.id == id; });
    return found == folders.end() ? nullptr : &*found;
}

Effect Effect::openApp(std::string appID) {
    return Effect(OpenApp{std::move(appID)});
}

Effect Effect::dismiss(DismissReason reason) {
    return Effect(Dismiss{reason});
}

Effect Effect::commitEdits(DismissReason dismissAfter) {
    return Effect(CommitEdits{dismissAfter});
}

Effect Effect::render() {
    return Effect(Render{});
}

Effect Effect::cancelEdits() {
    return Effect(CancelEdits{});
}

LauncherSceneReducer LauncherSceneReducer::setQuery(std::string text) const {
    // Setting the same text again keeps the focus, unlike a real change.
    if (text == query) {
        return *this;
    }
    LauncherSceneReducer next = *this;
    // Tests the old query, so refining a search does not overwrite the origin. From page 2, typing
    // "a" saves 2 and shows page 0, "ab" keeps the saved 2, and clearing the text returns to page
    // 2.
    if (query.empty()) {
        next.searchOrigin = SearchOrigin{page, focusIndex, openFolderID, folderPage};
        next.openFolderID = std::nullopt;
        next.folderPage = 0;
        next.page = 0;
    }
    // From one search to another the page stays; the next sanitize clamps it.
    next.query = std::move(text);
    // Has to come before the restore below, which would otherwise lose the focus it brings back.
    next.focusIndex = std::nullopt;
    if (next.query.empty()) {
        next.restoreSearchOrigin();
    }
    return next;
}

// Each call undoes one level. If a search began over an open folder, the first Escape outside edit
// mode brings the folder back, the second closes it and the third dismisses.
LauncherSceneReducer::Step LauncherSceneReducer::escape() const {
    LauncherSceneReducer next = *this;
    if (isEditing) {
        next.isEditing = false;
        return {std::move(next), Effect::cancelEdits()};
    }
    if (isSearching()) {
        next.query.clear();
        next.restoreSearchOrigin();
        return {std::move(next), Effect::render()};
    }
    if (openFolderID) {
        next.closeFolder();
        return {std::move(next), Effect::render()};
    }
    return {std::move(next), Effect::dismiss(DismissReason::escape)};
}

LauncherSceneReducer LauncherSceneReducer::turnPage(std::int64_t delta,
                                                    const Content& content) const {
    const std::int64_t current = openFolderID ? folderPage : page;
    // goToPage() picks between folder page and main page by the same test, so `current` and the
    // clamping refer to the same pages.
    return goToPage(saturatingAdd(current, delta), content);
}

LauncherSceneReducer LauncherSceneReducer::goToPage(std::int64_t index,
                                                    const Content& content) const {
    LauncherSceneReducer next = *this;
    if (openFolderID) {
        next.folderPage = clampedIndex(index, lastFolderPage(content, *openFolderID));
    } else {
        next.page = clampedIndex(index, lastPage(content));
    }
    // The index counts within one page's items and would point at a different item on another
    // page. It is cleared even when clamping leaves the page unchanged.
    next.focusIndex = std::nullopt;
    return next;
}

LauncherSceneReducer::CurrentItems
LauncherSceneReducer::currentItems(const Content& content) const {
    CurrentItems current;
    if (openFolderID) {
        current.columns = content.folderColumns;
        const std::vector<core::FolderPage>* pages = folderPagesOf(content, *openFolderID);
        // An unknown folder or a page out of range yields no items, but the column count is still
        // set.
        if (pages != nullptr && isIndexOf(folderPage, pages->size())) {
            for (const std::string& appID : (*pages)[static_cast<std::size_t>(folderPage)].appIDs) {
                current.items.push_back(core::LayoutItem::app(appID));
            }
        }
        return current;
    }
    current.columns = content.mainColumns;
    if (!isSearching()) {
        if (isIndexOf(page, content.mainScreens.size())) {
            current.items = content.mainScreens[static_cast<std::size_t>(page)].items;
        }
        return current;
    }
    // A page past the last result page shows nothing; checking first keeps page · capacity
    // within the result count.
    if (page < 0 || page >= searchPageCount(content)) {
        return current;
    }
    const std::int64_t capacity = pageCapacity(content);
    const std::int64_t results = countOf(content.searchResults.size());
    const std::int64_t first = page * capacity;
    // The last page may be partly filled: 40 results at a capacity of 35 put items 35 to 39 on
    // page 1.
    const std::int64_t end = std::min(results, first + capacity);
    for (std::int64_t i = first; i < end; ++i) {
        current.items.push_back(
            core::LayoutItem::app(content.searchResults[static_cast<std::size_t>(i)]));
    }
    return current;
}

LauncherSceneReducer::Step LauncherSceneReducer::returnKey(const Content& content) const {
    const std::vector<core::LayoutItem> items = currentItems(content).items;
    std::optional<std::int64_t> target = focusIndex;
    if (!target && isSearching() && !items.empty()) {
        target = 0; // Return opens the first result without any focus
    }
    // A focus that no longer matches an item opens nothing and leaves the state alone.
    if (!target || !isIndexOf(*target, items.size())) {
        return {*this, Effect::render()};
    }
    const core::LayoutItem& item = items[static_cast<std::size_t>(*target)];
    if (item.isApp()) {
        return {*this, Effect::openApp(item.appID())};
    }
    LauncherSceneReducer next = *this;
    // An item that is not an application is taken as a folder. `page` is untouched, so closing the
    // folder leads back to the same main page.
    next.openFolderID = item.folderID();
    next.folderPage = 0;
    next.focusIndex = std::nullopt;
    return {std::move(next), Effect::render()};
}

LauncherSceneReducer::Step LauncherSceneReducer::clickBackground() const {
    LauncherSceneReducer next = *this;
    // Unlike in escape(), the folder comes before edit mode: a click while editing inside a folder
    // only closes it, and the next one commits.
    if (openFolderID) {
        next.closeFolder();
        return {std::move(next), Effect::render()};
    }
    if (isEditing) {
        next.isEditing = false;
        return {std::move(next), Effect::commitEdits(DismissReason::background)};
    }
    return {std::move(next), Effect::dismiss(DismissReason::background)};
}

// The order matters: the folder and page must be settled first, because the focus is then checked
// against the items they select.
LauncherSceneReducer LauncherSceneReducer::sanitize(const Content& content) const {
    LauncherSceneReducer next = *this;
    if (next.openFolderID) {
        if (content.folder(*next.openFolderID) == nullptr) {
            next.closeFolder();
        } else {
            next.folderPage =
                clampedIndex(next.folderPage, lastFolderPage(content, *next.openFolderID));
        }
    }
    next.page = clampedIndex(next.page, next.lastPage(content));
    if (next.focusIndex) {
        const std::int64_t shown = countOf(next.currentItems(content).items.size());
        if (*next.focusIndex >= shown) {
            // Falls back to the last item: focus 6 with 4 items shown becomes 3, and with none
            // shown it is cleared.
            next.focusIndex = shown == 0 ? std::nullopt : std::optional<std::int64_t>(shown - 1);
        }
    }
    return next;
}

std::int64_t LauncherSceneReducer::lastPage(const Content& content) const {
    return (isSearching() ? searchPageCount(content) : mainPageCount(content)) - 1;
}

void LauncherSceneReducer::closeFolder() {
    openFolderID = std::nullopt;
    folderPage = 0;
    focusIndex = std::nullopt;
}

// With no saved origin the place stays as it is. The saved indices date from before the search, so
// the content may have shrunk since.
void LauncherSceneReducer::restoreSearchOrigin() {
    if (searchOrigin) {
        page = searchOrigin->page;
        focusIndex = searchOrigin->focusIndex;
        openFolderID = searchOrigin->openFolderID;
        folderPage = searchOrigin->folderPage;
    }
    searchOrigin = std::nullopt;
}

} // namespace velmora::presentation
