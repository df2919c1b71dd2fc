/*
 * Builds layout documents from short numbers and strings, and turns the result back into nested
 * string lists that a test can compare in one assertion. Page and folder builders derive every id
 * from a small number, so a test can name a destination without looking it up in the document. On
 * the way back, folder items are resolved to names through the document's folder list, while
 * folder members are returned as their raw ids.
 */
#pragma once

#include "base/Uuid.h"
#include "core/model/AppIDSet.h"
#include "core/model/AppRecord.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Small builders for layout documents, and a readable form of their pages for assertions.
namespace velmora::core::layoutfixtures {

// A fixed UUID ending in the two bytes of `n`.
inline base::Uuid id(std::uint16_t n) {
    // The first fourteen bytes stay zero and the number is stored high byte first, so id(1001)
    // ends in 03 E9. Equal numbers give equal ids, which lets separate calls refer to the same
    // page.
    std::array<std::uint8_t, 16> bytes{};
    bytes[14] = static_cast<std::uint8_t>(n >> 8);
    bytes[15] = static_cast<std::uint8_t>(n & 0xFF);
    return base::Uuid(bytes);
}

// Main page n is id(n); folder n is id(1000 + n) and its page i is id(2000 + 10 n + i).
inline base::Uuid pageID(std::uint16_t n) {
    return id(n);
}
inline base::Uuid folderID(std::uint16_t n) {
    return id(static_cast<std::uint16_t>(1000 + n));
}
inline base::Uuid folderPageID(std::uint16_t n, std::uint16_t i) {
    // The ranges stay apart only while main page and folder numbers are below 1000 and a folder
    // has at most ten pages. folderPageID(1, 0) is id(2010), but folderPageID(1, 10) would be
    // id(2020), the same as folderPageID(2, 0).
    return id(static_cast<std::uint16_t>(2000 + 10 * n + i));
}

// "[text]". Texts here are appended piece by piece: GCC 12 gives a false -Wrestrict for
// concatenations such as "[" + text + "]" at -O3.
inline std::string bracketed(std::string_view text) {
    std::string result("[");
    result.append(text).append("]");
    return result;
}

inline LayoutItem app(std::string appID) {
    return LayoutItem::app(std::move(appID));
}
inline LayoutItem folderItem(std::uint16_t n) {
    return LayoutItem::folder(folderID(n));
}

// "prefix0", "prefix1", ...
inline std::vector<std::string> names(std::string_view prefix, int count, int first = 0) {
    std::vector<std::string> result;
    // The count is a length, not an end: names("v", 14, 14) yields "v14" to "v27".
    for (int i = first; i < first + count; ++i) {
        std::string name(prefix);
        result.push_back(name.append(std::to_string(i)));
    }
    return result;
}

inline std::vector<LayoutItem> appItems(const std::vector<std::string>& appIDs) {
    std::vector<LayoutItem> items;
    for (const std::string& appID : appIDs) {
        items.push_back(app(appID));
    }
    return items;
}

inline LayoutPage page(std::uint16_t n, std::vector<LayoutItem> items) {
    return LayoutPage{pageID(n), std::move(items)};
}

inline LayoutFolder folder(std::uint16_t n, std::string name,
                           std::vector<std::vector<std::string>> pages,
                           FolderRole role = FolderRole::user) {
    LayoutFolder result{folderID(n), std::move(name), role, {}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Ids follow the position in the list, so a test can address the page it wrote first as
        // folderPageID(n, 0).
        result.pages.push_back(
            FolderPage{folderPageID(n, static_cast<std::uint16_t>(i)), std::move(pages[i])});
    }
    return result;
}

inline LayoutDocument document(std::vector<LayoutPage> pages,
                               std::vector<LayoutFolder> folders = {}, std::uint64_t revision = 0) {
    LayoutDocument result;
    result.revision = revision;
    result.pages = std::move(pages);
    result.folders = std::move(folders);
    return result;
}

// A page's items: applications by id, folders as "[name]".
inline std::vector<std::string> contents(const LayoutDocument& document, const LayoutPage& page) {
    std::vector<std::string> result;
    for (const LayoutItem& item : page.items) {
        if (item.isApp()) {
            result.push_back(item.appID());
            continue;
        }
        // Stays "[?]" when no stored folder has the item's id, so a dangling folder item shows up
        // in a comparison instead of vanishing.
        std::string name = "[?]";
        for (const LayoutFolder& folder : document.folders) {
            if (folder.id == item.folderID()) {
                name = bracketed(folder.name);
                break;
            }
        }
        result.push_back(name);
    }
    return result;
}

// Every main page's contents, in order.
inline std::vector<std::vector<std::string>> mainPages(const LayoutDocument& document) {
    std::vector<std::vector<std::string>> result;
    for (const LayoutPage& page : document.pages) {
        result.push_back(contents(document, page));
    }
    return result;
}

// Every page's members of `folder`.
inline std::vector<std::vector<std::string>> folderPages(const LayoutFolder& folder) {
    std::vector<std::vector<std::string>> result;
    for (const FolderPage& page : folder.pages) {
        result.push_back(page.appIDs);
    }
    return result;
}

// Every application the document stores, except `hidden`.
inline AppIDSet installedExcept(const LayoutDocument& document,
                                std::initializer_list<std::string_view> hidden) {
    // Starts from folder members as well as main page apps, so anything not listed as hidden
    // counts as installed wherever it is stored.
    AppIDSet installed = document.allAppIDs();
    for (std::string_view appID : hidden) {
        installed.erase(std::string(appID));
    }
    return installed;
}

inline AppRecord record(std::string appID, std::string displayName, bool isAppStoreGame = false,
                        std::optional<std::string> categoryType = std::nullopt) {
    AppRecord result;
    result.id = std::move(appID);
    result.displayName = std::move(displayName);
    // Copies from the result because the parameter was moved from on the line above.
    result.bundleName = result.displayName;
    result.isAppStoreGame = isAppStoreGame;
    result.categoryType = std::move(categoryType);
    return result;
}

inline CatalogSnapshot catalog(std::vector<AppRecord> apps, std::uint64_t generation = 1) {
    return CatalogSnapshot{generation, std::move(apps)};
}

} // namespace velmora::core::layoutfixtures
