/*
 * Checks that the folded-name table of a catalog snapshot is shared by its copies, is freed with
 * the last owner, and does not leak stale names into a copy whose records were edited. The first
 * test holds the table itself and watches its lifetime. The second looks only at the order that
 * sorting by name yields through the layout projection.
 */
#include "core/model/CatalogNames.h"
#include "core/model/LayoutProjection.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace velmora::core {
namespace {

using namespace layoutfixtures;

// Joins the app IDs of the projected screens in screen order, so a test compares one flat list. It
// reads appID() from each item, and the layouts passed in hold app items only.
std::vector<std::string> nameOrder(const LayoutDocument& layout, const CatalogSnapshot& snapshot) {
    std::vector<std::string> ids;
    for (const ProjectedScreen& screen :
         LayoutProjection::screens(layout, snapshot, GridSize{7, 5}, SortMode::name, {})) {
        for (const LayoutItem& item : screen.items) {
            ids.push_back(item.appID());
        }
    }
    return ids;
}

TEST(CatalogNamesTest, CopiesShareOneTableThatGoesWithTheLastOfThem) {
    std::weak_ptr<const CatalogNames::Table> kept;
    {
        // Held in an optional so that the original can be destroyed by reset() while its copy
        // lives on.
        std::optional<CatalogSnapshot> snapshot =
            catalog({record("a", "\u00C9clair"), record("b", "apple"), record("a", "Other")});
        const CatalogSnapshot copy = *snapshot;
        const auto table = snapshot->names.of(snapshot->apps);
        EXPECT_EQ(copy.names.of(copy.apps), table);
        EXPECT_EQ(*table->folded("a"), "eclair"); // the first record of an id
        EXPECT_EQ(table->folded("c"), nullptr);
        EXPECT_EQ(table->ids(), (AppIDSet{"a", "b"}));
        EXPECT_EQ(*snapshot, catalog(snapshot->apps)); // not part of a snapshot's value
        kept = table;
        snapshot.reset();
        EXPECT_FALSE(kept.expired()); // the copy still holds it
    }
    // The copy and the local table pointer both ended with the block, so no owner may remain.
    EXPECT_TRUE(kept.expired());
}

TEST(CatalogNamesTest, ACopyWhoseRecordsChangedIsSortedByItsOwnNames) {
    const LayoutDocument layout = document({page(1, appItems({"a", "b", "c"}))});
    const CatalogSnapshot original =
        catalog({record("a", "Alpha"), record("b", "Bravo"), record("c", "Charlie")});
    EXPECT_EQ(nameOrder(layout, original), (std::vector<std::string>{"a", "b", "c"}));

    CatalogSnapshot renamed = original; // shares the table made above
    // The edit goes straight to the record and leaves the names member alone. Using the shared
    // table's "Alpha" would still put a first, whereas "Zulu" must put it last.
    renamed.apps[0].displayName = "Zulu";
    EXPECT_EQ(nameOrder(layout, renamed), (std::vector<std::string>{"b", "c", "a"}));
    renamed.apps.pop_back();
    EXPECT_EQ(nameOrder(layout, renamed), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(nameOrder(layout, original), (std::vector<std::string>{"a", "b", "c"}));

    // Filled first from a changed copy, the table still answers the original rightly.
    const CatalogSnapshot fresh = catalog({record("a", "Alpha"), record("b", "Bravo")});
    CatalogSnapshot changedFirst = fresh;
    // A digit sorts before letters, so b now precedes "Alpha".
    changedFirst.apps[1].displayName = "0 first";
    EXPECT_EQ(nameOrder(layout, changedFirst), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(nameOrder(layout, fresh), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace velmora::core
