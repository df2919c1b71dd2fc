#include "legacy/LegacyDatabase.h"

#include "legacy/LegacyFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace velmora::legacy {
namespace {

using testsupport::app;
using testsupport::folder;
using Item = LegacyDatabase::Item;
using Children = std::unordered_map<std::int64_t, std::vector<Item>>;

struct Row {
    std::int64_t id = 0;
    std::int64_t type = 0;
    std::int64_t parent = 0;
    std::int64_t ordering = 0;
};

// The children lists of `rows`, each in row order, as the reader gathers them.
Children childrenOf(std::initializer_list<Row> rows) {
    Children children;
    for (const Row& row : rows) {
        children[row.parent].push_back(Item{row.id, row.type, row.ordering});
    }
    return children;
}

constexpr std::int64_t kRoot = 1;

TEST(LegacyDatabaseTest, OrdersByOrderingThenIdAndKeepsEachIdentifierAtItsFirstPlace) {
    const Children children = childrenOf({
        {kRoot, 1, 0, 0},
        {20, 3, kRoot, 1}, // the second page
        {10, 3, kRoot, 0}, // the first page
        {31, 4, 10, 5},
        {30, 4, 10, 5},  // same ordering: the lower id first
        {32, 4, 10, -1}, // negative orderings come first
        {40, 2, 10, 7},  // a group with two pages, the later one listed first
        {42, 3, 40, 1},
        {41, 3, 40, 0},
        {43, 4, 41, 0},
        {44, 4, 42, 0},
        {45, 2, 41, 1}, // a group inside a folder page is not a member
        {50, 4, 20, 0}, // already in the group, in other letter case
        {51, 4, 20, 1},
        {52, 4, 20, 2}, // no bundle identifier
    });
    const std::unordered_map<std::int64_t, std::string> bundleIDs{
        {30, "com.example.thirty"}, {31, "com.example.thirtyone"}, {32, "com.example.first"},
        {43, "com.example.Member"}, {44, "com.example.later"},     {50, "COM.EXAMPLE.MEMBER"},
        {51, "com.example.last"},
    };
    const std::unordered_map<std::int64_t, std::string> titles{{40, " \n Work\u00A0"}};
    EXPECT_EQ(
        LegacyDatabase::layout(kRoot, children, bundleIDs, titles),
        (LegacyLayout{{
            {app("com.example.first"), app("com.example.thirty"), app("com.example.thirtyone"),
             folder("Work", {"com.example.Member", "com.example.later"})},
            {app("com.example.last")},
        }}));
}

TEST(LegacyDatabaseTest, KeepsEmptyFoldersAndDropsPagesLeftEmpty) {
    const Children children = childrenOf({
        {10, 3, kRoot, 0},
        {11, 2, 10, 0}, // members without identifiers, a title of spaces
        {12, 3, 11, 0},
        {13, 4, 12, 0},
        {14, 2, 10, 1}, // no title, no pages
        {20, 3, kRoot, 1},
        {21, 9, 20, 0}, // an unknown type only
        {30, 3, kRoot, 2},
        {31, 4, 30, 0},    // an application without an identifier only
        {40, 2, kRoot, 3}, // a group straight on the root is no page
    });
    const std::unordered_map<std::int64_t, std::string> titles{{11, "   "}};
    EXPECT_EQ(LegacyDatabase::layout(kRoot, children, {}, titles),
              (LegacyLayout{{{folder("", {}), folder("", {})}}}));
    EXPECT_EQ(LegacyDatabase::layout(kRoot, {}, {}, {}), LegacyLayout{});
}

TEST(LegacyDatabaseTest, ExpandsEveryIdOnceWhateverTheListsRepeat) {
    // A caller's lists that name one page many times, and a page that is its own group.
    Children children;
    for (int copy = 0; copy < 1000; ++copy) {
        children[kRoot].push_back(Item{10, 3, copy});
    }
    children[10] = {Item{11, 4, 0}, Item{10, 2, 1}};
    children[11] = {Item{10, 3, 0}};
    const std::unordered_map<std::int64_t, std::string> bundleIDs{{11, "com.example.one"}};
    EXPECT_EQ(LegacyDatabase::layout(kRoot, children, bundleIDs, {}),
              (LegacyLayout{{{app("com.example.one")}}}));
}

} // namespace
} // namespace velmora::legacy
