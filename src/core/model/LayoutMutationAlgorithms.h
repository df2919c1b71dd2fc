#pragma once

#include "core/model/InstalledApps.h"
#include "core/model/LayoutDocument.h"
#include "core/model/LayoutFolder.h"
#include "core/model/LayoutItem.h"
#include "core/model/LayoutMutation.h"
#include "core/model/LayoutPage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::core {

// The document algebra behind every change of the arrangement: applying a LayoutMutation, and
// the placement rules that the mutations, the reconciliation with the catalog and the restore
// of an earlier layout share. Pure functions of their arguments.
//
// `installed` names the installed applications (InstalledApps: without a set every stored
// application counts as installed). Capacities count visible items only (ItemVisibility); hidden
// items keep their places between the visible ones. A main page shows `capacity` items (at least
// one, whatever the caller passes); a folder page shows and stores at most 28.
struct LayoutMutationAlgorithms {
    LayoutMutationAlgorithms() = delete;

    // Where an application identifier is stored.
    struct AppLocation {
        std::optional<std::size_t> folder = std::nullopt; // folder index; nothing: a main page
        std::size_t page = 0;  // main page index, or page index within the folder
        std::size_t index = 0; // index in the page's items, or in the folder page's appIDs

        bool isOnMainPage() const { return !folder.has_value(); }

        friend bool operator==(const AppLocation&, const AppLocation&) = default;
    };

    // An insertion point: a page index and an index within that page.
    struct Position {
        std::size_t page = 0;
        std::size_t index = 0;

        friend bool operator==(const Position&, const Position&) = default;
    };

    // Applies `mutation` to `document`, then removes the folders it emptied. Throws
    // LauncherError::invalidMutation and leaves `document` untouched when the mutation cannot be
    // made.
    static void apply(const LayoutMutation& mutation, std::int64_t capacity,
                      InstalledApps installed, LayoutDocument& document);

    // Whether the main-page item `item` is visible in `document`.
    static bool isVisible(const LayoutItem& item, const LayoutDocument& document,
                          InstalledApps installed);
    // The number of visible items of the main page `page` of `document`.
    static std::size_t mainCount(const LayoutPage& page, const LayoutDocument& document,
                                 InstalledApps installed);
    // Moves what page `from` shows beyond max(capacity, lengthBefore) visible items, and every
    // item after it, to the front of the next page, cascading and adding a last page as needed.
    static void spillMainPages(LayoutDocument& document, std::size_t from, std::size_t lengthBefore,
                               std::int64_t capacity, InstalledApps installed);
    // Moves what page `from` of the folder at index `folder` holds beyond 28 visible (and 28
    // stored) identifiers to the front of the folder's next page, cascading as needed.
    static void spillFolderPages(LayoutDocument& document, std::size_t folder, std::size_t from,
                                 InstalledApps installed);
    // Where the next application of `folder` goes: right after its last visible member; the
    // first page's start when it has none.
    static Position folderAppendPosition(const LayoutFolder& folder, InstalledApps installed);
    // Puts `item` right after the last visible item of the main pages, then spills the overflow.
    static void appendToMainPages(LayoutDocument& document, LayoutItem item, std::int64_t capacity,
                                  InstalledApps installed);
    // Where `appID` is stored: the first main-page item, else the first folder member.
    static std::optional<AppLocation> locateApp(const std::string& appID,
                                                const LayoutDocument& document);
    // Removes `appID` from where it is stored; pages and folders stay, even when emptied.
    static void removeApp(const std::string& appID, LayoutDocument& document);
};

} // namespace velmora::core
