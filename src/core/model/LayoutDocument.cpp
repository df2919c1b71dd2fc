/*
 * Collects the applications of a layout and checks the rules a stored layout must keep. The two
 * public checks first settle the schema version, then share one structural pass that differs only
 * in the cap on main-page items. That pass walks the main pages, then the folders, and finally
 * compares the folders referenced with the folders stored. It changes nothing and throws at the
 * first broken rule, so a normal return means that all of them hold.
 */
#include "core/model/LayoutDocument.h"

#include "base/Unicode.h"
#include "core/model/LauncherError.h"

#include <string>
#include <string_view>
#include <utility>

namespace velmora::core {
namespace {

// Being noreturn, it lets the checks below rely on their condition once they have passed it.
[[noreturn]] void fail(std::string reason) {
    throw LauncherError::storageFailure(std::move(reason));
}

} // namespace

// Folder items on main pages are skipped because their applications are collected from the folders
// themselves. An application found twice is kept once.
std::unordered_set<std::string> LayoutDocument::allAppIDs() const {
    std::unordered_set<std::string> ids;
    for (const LayoutPage& page : pages) {
        for (const LayoutItem& item : page.items) {
            if (item.isApp()) {
                ids.insert(item.appID());
            }
        }
    }
    for (const LayoutFolder& folder : folders) {
        for (const FolderPage& page : folder.pages) {
            ids.insert(page.appIDs.begin(), page.appIDs.end());
        }
    }
    return ids;
}

void LayoutDocument::validated() const {
    if (schemaVersion == currentSchemaVersion) {
        validateStructure(std::nullopt);
        return;
    }
    // A newer form gets its own error kind so that callers can tell it from damaged data. With a
    // current version of 2, version 3 throws unsupportedVersion, while 1 falls through to a
    // storageFailure.
    if (schemaVersion > currentSchemaVersion) {
        throw LauncherError::unsupportedVersion(schemaVersion);
    }
    fail("schemaVersion " + std::to_string(schemaVersion) + " is not supported");
}

// Version 2 is refused here just as version 1 is refused by validated(), so the caller must pick
// the check that fits the form.
void LayoutDocument::validatedLegacyV1() const {
    if (schemaVersion != legacySchemaVersion) {
        fail("schemaVersion " + std::to_string(schemaVersion) + " is not v1");
    }
    validateStructure(legacyMainPageLimit);
}

void LayoutDocument::validateStructure(std::optional<std::size_t> mainPageLimit) const {
    if (pages.empty()) {
        fail("document must contain at least one main page");
    }

    // Main pages, folders and folder pages share one id space; applications appear once in the
    // whole document, on a main page or in a folder. The views point into this document.
    std::unordered_set<base::Uuid> containerIDs;
    // References are kept apart from containerIDs because the folder enters its own id there
    // later; sharing one set would report each referenced folder as a duplicate.
    std::unordered_set<base::Uuid> referencedFolderIDs;
    std::unordered_set<std::string_view> appIDs;

    for (const LayoutPage& page : pages) {
        if (!containerIDs.insert(page.id).second) {
            fail("duplicate main page id");
        }
        // Without a limit the size of a main page is not checked. With the earlier form's limit,
        // 35 items pass and 36 fail.
        if (mainPageLimit && page.items.size() > *mainPageLimit) {
            fail("main page exceeds " + std::to_string(*mainPageLimit) + " items");
        }
        for (const LayoutItem& item : page.items) {
            if (item.isFolder()) {
                // Catches a second reference to one folder, on the same main page or on another.
                // Whether the folder exists is settled only at the end, when the stored folders
                // are known.
                if (!referencedFolderIDs.insert(item.folderID()).second) {
                    fail("folder must be referenced exactly once");
                }
                continue;
            }
            if (item.appID().empty()) {
                fail("app id must be non-empty");
            }
            if (!appIDs.insert(item.appID()).second) {
                fail("app reference is not globally unique");
            }
        }
    }

    std::size_t gamesFolders = 0;
    for (const LayoutFolder& folder : folders) {
        if (!containerIDs.insert(folder.id).second) {
            fail("duplicate folder id");
        }
        // The name is trimmed for the test only, so a name of nothing but spaces fails while one
        // with outer spaces is kept as it is.
        if (base::unicode::trimmingWhitespaceAndNewlines(folder.name).empty()) {
            fail("folder name must be non-empty");
        }
        if (folder.role == FolderRole::games) {
            ++gamesFolders;
        }
        // Tests the folder as a whole; the loop below has no rule against a single page without
        // applications.
        if (folder.pages.empty() || folder.memberCount() == 0) {
            fail("folder must contain at least one member");
        }
        for (const FolderPage& folderPage : folder.pages) {
            if (!containerIDs.insert(folderPage.id).second) {
                fail("duplicate folder page id");
            }
            if (folderPage.appIDs.size() > LayoutFolder::pageCapacity) {
                fail("folder page exceeds " + std::to_string(LayoutFolder::pageCapacity) +
                     " items");
            }
            for (const std::string& member : folderPage.appIDs) {
                if (member.empty()) {
                    fail("folder member id must be non-empty");
                }
                // The set already holds the main-page applications, so this also catches one that
                // sits both on a main page and in a folder.
                if (!appIDs.insert(member).second) {
                    fail("app reference is not globally unique");
                }
            }
        }
    }

    if (gamesFolders > 1) {
        fail("at most one folder may carry role=games");
    }

    // Stored folder ids are unique by now, and so are the references: equal sizes and every
    // stored folder referenced mean the two sets are the same.
    const auto referencesMatch = [&] {
        // Comparing sizes first makes one direction of lookup enough. References {A, B} against
        // stored {A} differ in size; against stored {A, C} the sizes agree, but C is not
        // referenced.
        if (referencedFolderIDs.size() != folders.size()) {
            return false;
        }
        for (const LayoutFolder& folder : folders) {
            if (!referencedFolderIDs.contains(folder.id)) {
                return false;
            }
        }
        return true;
    };
    if (!referencesMatch()) {
        fail("folder references must match stored folders exactly");
    }
}

} // namespace velmora::core
