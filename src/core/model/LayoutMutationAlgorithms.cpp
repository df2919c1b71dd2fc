/*
 * Applies one layout edit to a document. A copy of the document is changed by the routine that
 * fits the edit's case, then pruned of empty folders and folder pages, and only then replaces the
 * original, so a rejected edit leaves the caller's document as it was. Moves take items out before
 * putting them in, so an index refers to the list after the removal. A page that grows too long
 * passes its tail to the start of the next page; main pages are measured by visible items, while
 * folder pages are also limited in what they store.
 */
#include "core/model/LayoutMutationAlgorithms.h"

#include "base/Unicode.h"
#include "core/model/ItemVisibility.h"
#include "core/model/LauncherError.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora::core {
namespace {

using Position = LayoutMutationAlgorithms::Position;

constexpr std::size_t folderPageCapacity = LayoutFolder::pageCapacity;

// Never returns, so the code after a check that ends here may rely on the checked condition, for
// instance by dereferencing an optional.
[[noreturn]] void reject(std::string reason) {
    throw LauncherError::invalidMutation(std::move(reason));
}

// A capacity below one would let every page pass its whole content on, page after page.
std::size_t atLeastOne(std::int64_t capacity) {
    return capacity < 1 ? 1 : static_cast<std::size_t>(capacity);
}

// `index` clamped to 0 ... count; negative values are clamped while still signed.
std::size_t clampedIndex(std::int64_t index, std::size_t count) {
    // Casting -1 to std::size_t first would give a huge value, which the minimum below would turn
    // into the end instead of the start. With a count of 5, -1 gives 0, 3 stays 3 and 9 gives 5.
    if (index <= 0) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(index), count);
}

// The sign is tested before the cast, so a negative index never matches.
bool equalsCount(std::int64_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) == count;
}

LayoutPage freshMainPage() {
    return LayoutPage{base::Uuid::random(), {}};
}

FolderPage freshFolderPage() {
    return FolderPage{base::Uuid::random(), {}};
}

// Gives the name in the form it is stored: " Work " becomes "Work", and a name of nothing but
// whitespace and newlines is rejected.
std::string trimmedFolderName(const std::string& name) {
    std::string trimmed = base::unicode::trimmingWhitespaceAndNewlines(name);
    if (trimmed.empty()) {
        reject("folder name must be non-empty");
    }
    return trimmed;
}

// Gives an index rather than a pointer, because an index still names the same page after the
// vector grows and reallocates.
std::optional<std::size_t> mainPageIndex(const LayoutDocument& document, const base::Uuid& id) {
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        if (document.pages[p].id == id) {
            return p;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> folderIndex(const LayoutDocument& document, const base::Uuid& id) {
    for (std::size_t f = 0; f < document.folders.size(); ++f) {
        if (document.folders[f].id == id) {
            return f;
        }
    }
    return std::nullopt;
}

// Searches the given folder alone, so a page identifier that belongs to another folder is not
// found.
std::optional<std::size_t> folderPageIndex(const LayoutFolder& folder, const base::Uuid& id) {
    for (std::size_t q = 0; q < folder.pages.size(); ++q) {
        if (folder.pages[q].id == id) {
            return q;
        }
    }
    return std::nullopt;
}

std::size_t visibleCount(const LayoutPage& page, const ItemVisibility& visibility) {
    return static_cast<std::size_t>(
        std::count_if(page.items.begin(), page.items.end(),
                      [&](const LayoutItem& item) { return visibility.isVisible(item); }));
}

// The index of the first visible item whose count exceeds `limit`, if any.
std::optional<std::size_t> mainCutIndex(const LayoutPage& page, std::size_t limit,
                                        const ItemVisibility& visibility) {
    std::size_t visible = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        // The count rises only for visible items, since the right-hand side is not evaluated for
        // hidden ones. With a limit of 2 and the items visible, hidden, visible, visible, the
        // result is 3; hidden items before the cut stay on the page without using up the limit.
        if (visibility.isVisible(page.items[i]) && ++visible > limit) {
            return i;
        }
    }
    return std::nullopt;
}

// Brings the pages from `page` onwards back under their limit after an insertion. `lengthBefore`
// must be the visible count of that page before the change. With a capacity of 3 and a page that
// showed 3 items, one more at the front pushes the last item to the start of the next page, which
// is then checked in the same way. The walk ends at the first page with nothing to pass on, and a
// `page` past the end changes nothing.
void spillMainPagesWith(LayoutDocument& document, std::size_t page, std::size_t lengthBefore,
                        std::size_t capacity, const ItemVisibility& visibility) {
    assert(capacity >= 1);
    while (page < document.pages.size()) {
        // A page that already showed more than a screen keeps showing that many; only what the
        // change added beyond them moves on.
        const std::size_t limit = std::max(capacity, lengthBefore);
        std::vector<LayoutItem>& items = document.pages[page].items;
        // Fewer items than the limit cannot hold a visible one beyond it.
        if (items.size() <= limit) {
            return;
        }
        const std::optional<std::size_t> cut =
            mainCutIndex(document.pages[page], limit, visibility);
        if (!cut) {
            return;
        }
        // Everything from the cut on moves, hidden items included, so the order across the page
        // break is kept.
        std::vector<LayoutItem> tail(std::make_move_iterator(items.begin() + *cut),
                                     std::make_move_iterator(items.end()));
        items.erase(items.begin() + *cut, items.end());
        if (page + 1 == document.pages.size()) {
            document.pages.push_back(freshMainPage());
        }
        // Looked up only now because adding a page may reallocate the vector, after which `items`
        // must no longer be used.
        LayoutPage& next = document.pages[page + 1];
        // Counted before the tail goes in, as the next round needs what this page showed before it
        // grew. A fresh page gives 0, so its limit is the plain capacity.
        lengthBefore = visibleCount(next, visibility);
        next.items.insert(next.items.begin(), std::make_move_iterator(tail.begin()),
                          std::make_move_iterator(tail.end()));
        ++page;
    }
}

// Takes what follows the 28th visible identifier off `ids`, and then, while more than 28 remain
// stored, the hidden ones nearest the end, so that the page stores at most 28.
std::vector<std::string> takeFolderPageOverflow(std::vector<std::string>& ids,
                                                InstalledApps installed) {
    // Without a 29th visible identifier the cut stays at the end and the tail starts out empty.
    // With 30 installed identifiers the cut is 28 and two move on.
    std::size_t cut = ids.size();
    std::size_t visible = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (installed.isInstalled(ids[i]) && ++visible > folderPageCapacity) {
            cut = i;
            break;
        }
    }
    std::vector<std::string> tail(std::make_move_iterator(ids.begin() + cut),
                                  std::make_move_iterator(ids.end()));
    ids.erase(ids.begin() + cut, ids.end());

    // Only hidden identifiers can keep a page above 28 stored ones here.
    if (ids.size() > folderPageCapacity) {
        std::size_t excess = ids.size() - folderPageCapacity;
        std::vector<std::string> hidden;
        // Walking backwards keeps the indexes still to be visited valid when an identifier is
        // erased. With 27 installed and 3 hidden identifiers the excess is 2, so the two hidden
        // ones nearest the end are taken.
        for (std::size_t i = ids.size(); i-- > 0 && excess > 0;) {
            if (!installed.isInstalled(ids[i])) {
                hidden.push_back(std::move(ids[i]));
                ids.erase(ids.begin() + i);
                --excess;
            }
        }
        // At most 28 visible ones are left, so there were enough hidden ones to take.
        assert(excess == 0);
        // The hidden identifiers were collected from back to front, so the reverse iterators
        // restore their order. They stood before the cut and therefore go ahead of the rest of the
        // tail.
        tail.insert(tail.begin(), std::make_move_iterator(hidden.rbegin()),
                    std::make_move_iterator(hidden.rend()));
    }
    return tail;
}

// Right after the last visible item of the main pages; the first page's start when none is.
// Without an installed set every item is visible, so that is after the last item.
Position lastVisibleMainPosition(const LayoutDocument& document, const ItemVisibility& visibility) {
    for (std::size_t q = document.pages.size(); q-- > 0;) {
        const std::vector<LayoutItem>& items = document.pages[q].items;
        for (std::size_t i = items.size(); i-- > 0;) {
            if (visibility.isVisible(items[i])) {
                // Hidden items after this one end up behind whatever is inserted here: adding an
                // item to a page of one visible and one hidden item places it between the two.
                return {q, i + 1};
            }
        }
    }
    return {0, 0};
}

void appendToMainPagesWith(LayoutDocument& document, LayoutItem item, std::size_t capacity,
                           const ItemVisibility& visibility) {
    if (document.pages.empty()) {
        // Not a valid document, but the item must not be lost.
        document.pages.push_back(freshMainPage());
    }
    // At least one page exists by now, so even the fallback position {0, 0} names a real page.
    const Position position = lastVisibleMainPosition(document, visibility);
    LayoutPage& page = document.pages[position.page];
    // Asked before the item is moved into the page, after which `item` can no longer be relied on.
    const bool itemIsVisible = visibility.isVisible(item);
    page.items.insert(page.items.begin() + static_cast<std::ptrdiff_t>(position.index),
                      std::move(item));
    if (page.items.size() <= capacity) {
        return; // nothing can overflow, whatever the page showed before
    }
    // The page already holds the new item, so a visible one is subtracted again to get what the
    // page showed before.
    const std::size_t lengthBefore = visibleCount(page, visibility) - (itemIsVisible ? 1 : 0);
    spillMainPagesWith(document, position.page, lengthBefore, capacity, visibility);
}

void insertApps(std::vector<LayoutItem>& items, std::size_t index,
                const std::vector<std::string>& appIDs) {
    std::vector<LayoutItem> inserted;
    inserted.reserve(appIDs.size());
    for (const std::string& appID : appIDs) {
        inserted.push_back(LayoutItem::app(appID));
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index),
                 std::make_move_iterator(inserted.begin()),
                 std::make_move_iterator(inserted.end()));
}

// Each removal shifts what follows it on the same page, so positions found before this call may no
// longer be right afterwards.
void removeEach(const std::vector<std::string>& appIDs, LayoutDocument& document) {
    for (const std::string& appID : appIDs) {
        LayoutMutationAlgorithms::removeApp(appID, document);
    }
}

// A group of applications taken as one: non-empty, no repeats, all stored.
void requireStack(const std::vector<std::string>& appIDs, const LayoutDocument& document) {
    if (appIDs.empty()) {
        reject("a stack needs at least one app");
    }
    AppIDSet seen;
    for (const std::string& appID : appIDs) {
        // insert reports false for an identifier already in the set. A repeated application would
        // be taken out once but put back twice, leaving it stored twice.
        if (!seen.insert(appID).second) {
            reject("a stack must not repeat an app");
        }
    }
    const AppIDSet stored = document.allAppIDs();
    for (const std::string& appID : appIDs) {
        if (!stored.contains(appID)) {
            reject("every stacked app must be in the layout");
        }
    }
}

// Must run before anything looks up the destination unchecked. A folder destination needs both the
// folder and a page with that identifier inside this very folder.
void validateDestination(const ContainerID& destination, const LayoutDocument& document) {
    if (destination.isPage()) {
        if (!mainPageIndex(document, destination.pageID())) {
            reject("destination page does not exist");
        }
        return;
    }
    const std::optional<std::size_t> folder = folderIndex(document, *destination.folderID());
    if (!folder || !folderPageIndex(document.folders[*folder], destination.pageID())) {
        reject("destination folder page does not exist");
    }
}

// Moves the applications as one block, in the given order, to a main page or a folder page. The
// list must not contain repeats; dispatch sees to that for stacks and passes a single application
// as a list of one.
void moveApps(const std::vector<std::string>& appIDs, const ContainerID& destination,
              std::int64_t index, std::size_t capacity, InstalledApps installed,
              LayoutDocument& document) {
    const AppIDSet stored = document.allAppIDs();
    for (const std::string& appID : appIDs) {
        if (!stored.contains(appID)) {
            reject("app is not in the layout");
        }
    }
    validateDestination(destination, document);

    if (destination.isFolderPage()) {
        // The applications leave first, so one that already sits in this folder is counted neither
        // in the member total nor in the page length used below.
        removeEach(appIDs, document);
        // Removing applications never removes folders or pages, so both are still there.
        const std::size_t f = *folderIndex(document, *destination.folderID());
        LayoutFolder& folder = document.folders[f];
        const std::size_t q = *folderPageIndex(folder, destination.pageID());
        // Dropping at the folder's very end means after its last visible member, which may sit
        // on another page than the one named.
        const Position position =
            equalsCount(index, folder.memberCount())
                ? LayoutMutationAlgorithms::folderAppendPosition(folder, installed)
                : Position{q, clampedIndex(index, folder.pages[q].appIDs.size())};
        std::vector<std::string>& ids = folder.pages[position.page].appIDs;
        assert(position.index <= ids.size());
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(position.index), appIDs.begin(),
                   appIDs.end());
        // Starts at the page that received the block, which is not always the page named by the
        // destination.
        LayoutMutationAlgorithms::spillFolderPages(document, f, position.page, installed);
        return;
    }

    const std::size_t p = *mainPageIndex(document, destination.pageID());
    const ItemVisibility visibility(document, installed);
    // Taken before the removal, so that reordering within an overfull page moves nothing off it.
    // If the capacity is 3 and the page shows 5 items, moving one of them leaves 5, which is
    // within the limit of 5.
    const std::size_t lengthBefore = visibleCount(document.pages[p], visibility);
    removeEach(appIDs, document);
    std::vector<LayoutItem>& items = document.pages[p].items;
    // The index is applied to the list without the moved applications: moving A to index 2 in A,
    // B, C first leaves B, C and then gives B, C, A.
    insertApps(items, clampedIndex(index, items.size()), appIDs);
    spillMainPagesWith(document, p, lengthBefore, capacity, ItemVisibility(document, installed));
}

// Makes a folder with the target as its first member and `appIDs` after it in order. The target
// must not be among `appIDs`, which dispatch checks beforehand.
void createFolder(const std::string& targetAppID, const std::vector<std::string>& appIDs,
                  const std::string& name, std::size_t capacity, InstalledApps installed,
                  LayoutDocument& document) {
    const std::string folderName = trimmedFolderName(name);
    const AppIDSet stored = document.allAppIDs();
    if (!stored.contains(targetAppID) ||
        !std::all_of(appIDs.begin(), appIDs.end(),
                     [&](const std::string& appID) { return stored.contains(appID); })) {
        reject("both apps must be in the layout");
    }

    removeEach(appIDs, document);
    // Located only after the others are gone, because their removal may shift it. With A, B, C on
    // a page, target C and A joining it, C is found at 1 and the folder goes there, giving B,
    // folder. The earlier index 2 would lie past the end once C is removed as well.
    const std::optional<LayoutMutationAlgorithms::AppLocation> target =
        LayoutMutationAlgorithms::locateApp(targetAppID, document);
    assert(target); // the target is not among appIDs, so it is still stored
    LayoutMutationAlgorithms::removeApp(targetAppID, document);

    std::vector<std::string> members;
    members.reserve(appIDs.size() + 1);
    members.push_back(targetAppID);
    members.insert(members.end(), appIDs.begin(), appIDs.end());

    LayoutFolder folder{base::Uuid::random(), folderName, FolderRole::user, {}};
    // Splits the members into pages of at most 28, so 30 members give one page of 28 and one of 2.
    for (std::size_t start = 0; start < members.size(); start += folderPageCapacity) {
        const std::size_t end = std::min(members.size(), start + folderPageCapacity);
        folder.pages.push_back(
            FolderPage{base::Uuid::random(),
                       std::vector<std::string>(members.begin() + start, members.begin() + end)});
    }
    // Copied now because the folder is moved into the document next, while its identifier is still
    // needed for the main-page item.
    const base::Uuid folderID = folder.id;
    document.folders.push_back(std::move(folder));

    if (target->isOnMainPage()) {
        // The folder takes the target's cell; the page holds no more items than before.
        std::vector<LayoutItem>& items = document.pages[target->page].items;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(target->index),
                     LayoutItem::folder(folderID));
        return;
    }
    // A target that was inside another folder has no main-page cell to hand over, so the new
    // folder goes after the last visible main-page item and may push others on.
    appendToMainPagesWith(document, LayoutItem::folder(folderID), capacity,
                          ItemVisibility(document, installed));
}

// Moves the folder's item between or within main pages; the folder and its members stay untouched.
// The folder must exist and have an item on a main page.
void moveFolder(const LayoutMutation::MoveFolder& mutation, std::size_t capacity,
                InstalledApps installed, LayoutDocument& document) {
    if (!folderIndex(document, mutation.folderID)) {
        reject("folder does not exist");
    }
    const LayoutItem folderItem = LayoutItem::folder(mutation.folderID);
    const auto source =
        std::find_if(document.pages.begin(), document.pages.end(), [&](const LayoutPage& page) {
            return std::find(page.items.begin(), page.items.end(), folderItem) != page.items.end();
        });
    if (source == document.pages.end()) {
        reject("folder is not placed on a main page");
    }
    const std::optional<std::size_t> destination = mainPageIndex(document, mutation.page);
    if (!destination) {
        reject("destination page does not exist");
    }

    const ItemVisibility visibility(document, installed);
    // Counted while the item is still in its old place, so a move within one page compares the
    // same set of items before and after.
    const std::size_t lengthBefore = visibleCount(document.pages[*destination], visibility);
    // `source` is an iterator into the pages and is still valid here, since no page is added
    // before the spill. When source and destination are the same page, the index refers to the
    // items left after this removal.
    source->items.erase(std::find(source->items.begin(), source->items.end(), folderItem));
    std::vector<LayoutItem>& items = document.pages[*destination].items;
    items.insert(items.begin() +
                     static_cast<std::ptrdiff_t>(clampedIndex(mutation.index, items.size())),
                 folderItem);
    spillMainPagesWith(document, *destination, lengthBefore, capacity, visibility);
}

// Adds the page at the end. Pages that lose their applications stay in the document, even when
// nothing is left on them.
void moveAppsToNewPage(const std::vector<std::string>& appIDs, std::size_t capacity,
                       InstalledApps installed, LayoutDocument& document) {
    requireStack(appIDs, document);
    removeEach(appIDs, document);
    LayoutPage page = freshMainPage();
    insertApps(page.items, 0, appIDs);
    document.pages.push_back(std::move(page));
    // The new page showed nothing before, so its limit is the plain capacity: 70 visible
    // applications with a capacity of 35 fill this page and one more.
    spillMainPagesWith(document, document.pages.size() - 1, 0, capacity,
                       ItemVisibility(document, installed));
}

// The name is checked first, so a blank name is reported even when the folder does not exist
// either. Names used by other folders are not compared.
void renameFolder(const LayoutMutation::RenameFolder& mutation, LayoutDocument& document) {
    const std::string name = trimmedFolderName(mutation.name);
    const std::optional<std::size_t> folder = folderIndex(document, mutation.folderID);
    if (!folder) {
        reject("folder does not exist");
    }
    document.folders[*folder].name = name;
}

void replaceDocument(const LayoutDocument& replacement, LayoutDocument& document) {
    // The working document keeps its revision; the structure is checked as a current document,
    // with no limit on the items of a main page.
    document.schemaVersion = LayoutDocument::currentSchemaVersion;
    document.pages = replacement.pages;
    document.folders = replacement.folders;
    // A LauncherError from the check becomes an invalid-mutation error with one fixed reason;
    // other exceptions pass through unchanged. By then the pages and folders are already
    // overwritten, which is harmless to the caller because apply passes in a copy.
    try {
        document.validated();
    } catch (const LauncherError&) {
        reject("the replacement layout is not valid");
    }
}

// Drops the empty pages of every folder, and the folders left without members together with
// their items. Main pages stay, even when empty.
void cleanupEmptiedFolders(LayoutDocument& document) {
    // Runs from the last folder to the first, so erasing one does not shift those still to be
    // visited.
    for (std::size_t f = document.folders.size(); f-- > 0;) {
        LayoutFolder& folder = document.folders[f];
        std::erase_if(folder.pages, [](const FolderPage& page) { return page.appIDs.empty(); });
        if (folder.memberCount() > 0) {
            continue;
        }
        // Built from the identifier before the folder is erased. Its items have to go along with
        // it, or a main page would refer to a folder that no longer exists.
        const LayoutItem folderItem = LayoutItem::folder(folder.id);
        for (LayoutPage& page : document.pages) {
            std::erase(page.items, folderItem);
        }
        document.folders.erase(document.folders.begin() + static_cast<std::ptrdiff_t>(f));
    }
}

// Chooses the routine by the case held in the mutation and makes the checks that the shared
// routines leave to their caller.
void dispatch(const LayoutMutation& mutation, std::size_t capacity, InstalledApps installed,
              LayoutDocument& document) {
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, LayoutMutation::MoveApp>) {
                moveApps({m.appID}, m.destination, m.index, capacity, installed, document);
            } else if constexpr (std::is_same_v<T, LayoutMutation::MoveApps>) {
                requireStack(m.appIDs, document);
                moveApps(m.appIDs, m.destination, m.index, capacity, installed, document);
            } else if constexpr (std::is_same_v<T, LayoutMutation::MoveFolder>) {
                moveFolder(m, capacity, installed, document);
            } else if constexpr (std::is_same_v<T, LayoutMutation::CreateFolder>) {
                // The same application twice would be removed as a member before createFolder
                // looks for it as the target, and would then not be found.
                if (m.firstAppID == m.secondAppID) {
                    reject("a folder needs two distinct apps");
                }
                createFolder(m.firstAppID, {m.secondAppID}, m.name, capacity, installed, document);
            } else if constexpr (std::is_same_v<T, LayoutMutation::CreateFolderWithApps>) {
                requireStack(m.appIDs, document);
                if (std::find(m.appIDs.begin(), m.appIDs.end(), m.targetAppID) != m.appIDs.end()) {
                    reject("the target app cannot be part of the stack");
                }
                createFolder(m.targetAppID, m.appIDs, m.name, capacity, installed, document);
            } else if constexpr (std::is_same_v<T, LayoutMutation::MoveAppsToNewPage>) {
                moveAppsToNewPage(m.appIDs, capacity, installed, document);
            } else if constexpr (std::is_same_v<T, LayoutMutation::RenameFolder>) {
                renameFolder(m, document);
            } else {
                // A case added to the variant without a branch of its own fails to compile here
                // instead of being treated as a replacement.
                static_assert(std::is_same_v<T, LayoutMutation::ReplaceDocument>);
                replaceDocument(m.document, document);
            }
        },
        mutation.value());
}

} // namespace

// The one entry point for a whole edit. Cleanup runs after every kind of edit and only once the
// routine is done, because the routines rely on emptied folders and pages keeping their positions
// while they work.
void LayoutMutationAlgorithms::apply(const LayoutMutation& mutation, std::int64_t capacity,
                            InstalledApps installed, LayoutDocument& document) {
    LayoutDocument working = document;
    dispatch(mutation, atLeastOne(capacity), installed, working);
    cleanupEmptiedFolders(working);
    document = std::move(working);
}

bool LayoutMutationAlgorithms::isVisible(const LayoutItem& item, const LayoutDocument& document,
                                InstalledApps installed) {
    return ItemVisibility(document, installed).isVisible(item);
}

std::size_t LayoutMutationAlgorithms::mainCount(const LayoutPage& page, const LayoutDocument& document,
                                       InstalledApps installed) {
    return visibleCount(page, ItemVisibility(document, installed));
}

// For callers that have already changed page `from` themselves: `lengthBefore` is the number of
// items it showed before that change, and a capacity below 1 counts as 1.
void LayoutMutationAlgorithms::spillMainPages(LayoutDocument& document, std::size_t from,
                                     std::size_t lengthBefore, std::int64_t capacity,
                                     InstalledApps installed) {
    spillMainPagesWith(document, from, lengthBefore, atLeastOne(capacity),
                       ItemVisibility(document, installed));
}

// Carries the overflow of one folder from page to page, adding a page when the last one is too
// full. A page that passes something on keeps exactly 28 identifiers, so 60 installed members on
// one page become 28, 28 and 4. It stops at the first page without overflow and does not look at
// the pages behind it.
void LayoutMutationAlgorithms::spillFolderPages(LayoutDocument& document, std::size_t folder,
                                       std::size_t from, InstalledApps installed) {
    assert(folder < document.folders.size());
    std::vector<FolderPage>& pages = document.folders[folder].pages;
    for (std::size_t page = from; page < pages.size(); ++page) {
        std::vector<std::string> tail = takeFolderPageOverflow(pages[page].appIDs, installed);
        if (tail.empty()) {
            return;
        }
        if (page + 1 == pages.size()) {
            pages.push_back(freshFolderPage());
        }
        std::vector<std::string>& next = pages[page + 1].appIDs;
        next.insert(next.begin(), std::make_move_iterator(tail.begin()),
                    std::make_move_iterator(tail.end()));
    }
}

// Searches from the last page backwards, so the result may lie on an earlier page than the last:
// with two visible members on the first page and only hidden ones on the second, it is {0, 2}. {0,
// 0} also comes back for a folder without pages, where it names no real page.
LayoutMutationAlgorithms::Position LayoutMutationAlgorithms::folderAppendPosition(const LayoutFolder& folder,
                                                                InstalledApps installed) {
    // Without an installed set every member is visible, so that is after the last member.
    for (std::size_t q = folder.pages.size(); q-- > 0;) {
        const std::vector<std::string>& ids = folder.pages[q].appIDs;
        for (std::size_t i = ids.size(); i-- > 0;) {
            if (installed.isInstalled(ids[i])) {
                return {q, i + 1};
            }
        }
    }
    return {0, 0};
}

void LayoutMutationAlgorithms::appendToMainPages(LayoutDocument& document, LayoutItem item,
                                        std::int64_t capacity, InstalledApps installed) {
    appendToMainPagesWith(document, std::move(item), atLeastOne(capacity),
                          ItemVisibility(document, installed));
}

// Searches the main pages before the folders and gives the first match. The page index in the
// result counts main pages when no folder is set, and otherwise the pages of that folder.
std::optional<LayoutMutationAlgorithms::AppLocation>
LayoutMutationAlgorithms::locateApp(const std::string& appID, const LayoutDocument& document) {
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const std::vector<LayoutItem>& items = document.pages[p].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].isApp() && items[i].appID() == appID) {
                return AppLocation{std::nullopt, p, i};
            }
        }
    }
    for (std::size_t f = 0; f < document.folders.size(); ++f) {
        const std::vector<FolderPage>& pages = document.folders[f].pages;
        for (std::size_t q = 0; q < pages.size(); ++q) {
            const std::vector<std::string>& ids = pages[q].appIDs;
            const auto found = std::find(ids.begin(), ids.end(), appID);
            if (found != ids.end()) {
                return AppLocation{f, q, static_cast<std::size_t>(found - ids.begin())};
            }
        }
    }
    return std::nullopt;
}

// Takes out the first stored occurrence and does nothing when there is none. A page or folder
// emptied this way stays in place, so page and folder indexes held by the caller remain right;
// apply prunes emptied folders later.
void LayoutMutationAlgorithms::removeApp(const std::string& appID, LayoutDocument& document) {
    const std::optional<AppLocation> location = locateApp(appID, document);
    if (!location) {
        return;
    }
    if (location->isOnMainPage()) {
        std::vector<LayoutItem>& items = document.pages[location->page].items;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(location->index));
        return;
    }
    std::vector<std::string>& ids =
        document.folders[*location->folder].pages[location->page].appIDs;
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(location->index));
}

} // namespace velmora::core
