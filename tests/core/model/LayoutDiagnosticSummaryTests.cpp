/*
 * Pins the exact one-line summary text in two situations: a committed layout on its own, and a
 * draft compared with a catalog. Both tests start from the same committed document, so its
 * revision can be told apart from the draft's.
 */
#include "core/model/LayoutDiagnosticSummary.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

namespace velmora::core {
namespace {

using namespace layoutfixtures;

LayoutDocument committedDocument() {
    return document({page(1, {app("a"), folderItem(1)})}, {folder(1, "F", {{"x", "y", "z"}})}, 5);
}

TEST(LayoutDiagnosticSummaryTest, WithoutACatalogTheCatalogValuesAreUnknown) {
    // With no catalog, the values that depend on one read "unknown" and not 0, while
    // storedMembers=3 still comes from the folder's x, y and z.
    EXPECT_EQ(LayoutDiagnosticSummary::text(committedDocument(), std::nullopt, {}, std::nullopt),
              "schema=2 revision=5 editing=false readOnly=false retry=false pages=1 folders=1 "
              "storedMembers=3 visibleMembers=unknown missingReferences=unknown "
              "missingOnlyFolders=unknown catalogGeneration=unknown catalogApps=unknown");
}

TEST(LayoutDiagnosticSummaryTest, DescribesTheDraftAgainstTheCatalogWithTheCommittedRevision) {
    // Tools keeps one installed member; Gone none. b, y, gone1 and gone2 are missing.
    LayoutDocument draft =
        document({page(1, {app("a"), folderItem(1), folderItem(2)}), page(2, {app("b")})},
                 {folder(1, "Tools", {{"x", "y"}}), folder(2, "Gone", {{"gone1"}, {"gone2"}})}, 3);
    // The app "new" appears nowhere in the layout, yet it counts towards catalogApps=3.
    const CatalogSnapshot snapshot =
        catalog({record("a", "A"), record("x", "X"), record("new", "New")}, 9);

    // Revision 5 comes from the committed document although the draft carries 3; pages, folders
    // and members come from the draft. Stored members are x, y, gone1 and gone2, of which only x
    // is in the catalog. The missing count also takes in b, which sits on a page and not in a
    // folder.
    EXPECT_EQ(LayoutDiagnosticSummary::text(committedDocument(), draft,
                                            {.isReadOnly = true, .needsPersistenceRetry = true},
                                            snapshot),
              "schema=2 revision=5 editing=true readOnly=true retry=true pages=2 folders=2 "
              "storedMembers=4 visibleMembers=1 missingReferences=4 missingOnlyFolders=1 "
              "catalogGeneration=9 catalogApps=3");
}

} // namespace
} // namespace velmora::core
