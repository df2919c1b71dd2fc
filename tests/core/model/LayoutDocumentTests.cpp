/*
 * Checks how a layout document gathers application ids from main pages and folder pages, and how a
 * folder counts its members. The id checks compare without order, so they fix which ids come back
 * and that none repeats, not their sequence.
 */
#include "core/model/LayoutDocument.h"

#include "core/model/ModelTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::core {
namespace {

using ::testing::UnorderedElementsAre;
using testsupport::uuid;

TEST(LayoutDocument, AllAppIDsCoversMainPagesAndFolderMembersOnly) {
    LayoutDocument document;
    document.pages = {
        LayoutPage{uuid(1), {LayoutItem::app("a"), LayoutItem::folder(uuid(10))}},
        LayoutPage{uuid(2), {LayoutItem::app("b"), LayoutItem::app("a")}},
    };
    // "c" is stored only in the folder and "b" in both places, so the expected three ids need both
    // sources merged. The empty second folder page adds none.
    document.folders = {LayoutFolder{uuid(10),
                                     "Work",
                                     FolderRole::user,
                                     {FolderPage{uuid(11), {"c", "b"}}, FolderPage{uuid(12), {}}}}};

    // Duplicates collapse; the folder item contributes nothing of its own.
    EXPECT_THAT(document.allAppIDs(), UnorderedElementsAre("a", "b", "c"));
}

TEST(LayoutDocument, AllAppIDsFindsAnApplicationThatOnlySitsInAFolder) {
    LayoutDocument document;
    document.pages = {LayoutPage{uuid(1), {LayoutItem::folder(uuid(10))}}};
    document.folders = {
        LayoutFolder{uuid(10), "Games", FolderRole::games, {FolderPage{uuid(11), {"g"}}}}};

    EXPECT_THAT(document.allAppIDs(), UnorderedElementsAre("g"));
}

TEST(LayoutFolder, MemberCountSumsItsPages) {
    EXPECT_EQ(LayoutFolder{}.memberCount(), 0u);
    const LayoutFolder folder{
        uuid(1),
        "Tools",
        FolderRole::user,
        {FolderPage{uuid(2), {"a", "b"}}, FolderPage{uuid(3), {}}, FolderPage{uuid(4), {"c"}}}};
    // The sum is 2 + 0 + 1: an empty page in the middle adds nothing and does not end the count.
    EXPECT_EQ(folder.memberCount(), 3u);
}

} // namespace
} // namespace velmora::core
