/*
 * Pins down the value behaviour of layout items and container ids: which case they hold, what
 * their accessors return, and when two of them are equal. Hash sets are used beside direct
 * comparison, because equality and hash must agree for duplicates to collapse.
 */
#include "core/model/ContainerID.h"
#include "core/model/LayoutItem.h"

#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>
#include <variant>

namespace velmora::core {
namespace {

using testsupport::uuid;

TEST(LayoutItem, CasesCarryTheirPayload) {
    const LayoutItem app = LayoutItem::app("bundle:com.example.mail");
    const LayoutItem folder = LayoutItem::folder(uuid(7));

    EXPECT_TRUE(app.isApp());
    EXPECT_FALSE(app.isFolder());
    EXPECT_EQ(app.appID(), "bundle:com.example.mail");
    // Asking for the payload of the other case throws instead of returning an empty value, so
    // callers must test the case first.
    EXPECT_THROW((void)app.folderID(), std::bad_variant_access);

    EXPECT_TRUE(folder.isFolder());
    EXPECT_FALSE(folder.isApp());
    EXPECT_EQ(folder.folderID(), uuid(7));
    EXPECT_THROW((void)folder.appID(), std::bad_variant_access);
}

TEST(LayoutItem, EqualityAndHashFollowCaseAndPayload) {
    std::unordered_set<LayoutItem> items{LayoutItem::app("a"),        LayoutItem::app("a"),
                                         LayoutItem::app("b"),        LayoutItem::folder(uuid(1)),
                                         LayoutItem::folder(uuid(1)), LayoutItem::folder(uuid(2))};

    // Six entries leave four: apps "a" and "b", and folders 1 and 2.
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(LayoutItem::app("a"), LayoutItem::app("a"));
    EXPECT_NE(LayoutItem::app("a"), LayoutItem::app("b"));
    EXPECT_NE(LayoutItem::folder(uuid(1)), LayoutItem::folder(uuid(2)));
}

TEST(ContainerID, MainPageAndFolderPageAreDistinctContainers) {
    const ContainerID main = ContainerID::page(uuid(1));
    const ContainerID inFolder = ContainerID::folderPage(uuid(2), uuid(1));

    EXPECT_TRUE(main.isPage());
    EXPECT_FALSE(main.folderID().has_value());
    EXPECT_TRUE(inFolder.isFolderPage());
    EXPECT_EQ(inFolder.folderID(), uuid(2));
    EXPECT_EQ(inFolder.pageID(), uuid(1));

    // Same page id, different container.
    EXPECT_NE(main, inFolder);
    // Swapping the folder and page ids gives another container, so the two ids must not be
    // compared as an unordered pair.
    EXPECT_NE(ContainerID::folderPage(uuid(2), uuid(1)), ContainerID::folderPage(uuid(1), uuid(2)));

    std::unordered_set<ContainerID> containers{main, ContainerID::page(uuid(1)), inFolder,
                                               ContainerID::folderPage(uuid(2), uuid(1)),
                                               ContainerID::folderPage(uuid(1), uuid(2))};
    // Five entries leave three: the main page, page 1 in folder 2, and page 2 in folder 1.
    EXPECT_EQ(containers.size(), 3u);
}

} // namespace
} // namespace velmora::core
