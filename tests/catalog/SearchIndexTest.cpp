#include "catalog/SearchIndex.h"

#include <gtest/gtest.h>

namespace velmora::catalog {
namespace {

core::AppRecord app(std::string id, std::string displayName, std::string bundleName = {}) {
    core::AppRecord record;
    record.id = std::move(id);
    record.bundleName = bundleName.empty() ? displayName : std::move(bundleName);
    record.displayName = std::move(displayName);
    return record;
}

std::vector<std::string> idsOf(const std::vector<SearchResult>& results) {
    std::vector<std::string> ids;
    for (const auto& result : results) {
        ids.push_back(result.appID);
    }
    return ids;
}

class SearchIndexTest : public ::testing::Test {
protected:
    const SearchIndex index{core::CatalogSnapshot{
        1,
        {
            app("bundle:safari", "Safari"),
            app("bundle:menu", "Café Menu"),
            app("bundle:sfari", "Wildlife Safari Guide"),
            app("bundle:b-notes", "Notes"),
            app("bundle:a-notes", "NOTES"),
            app("bundle:term", "Shell", "Terminal"),
            app("bundle:calc", "Calculator"),
        },
    }};
};

TEST_F(SearchIndexTest, PrefixMatchesComeFirstThenSubstringMatches) {
    const auto results = index.results("  SAF\n");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], (SearchResult{"bundle:safari", "Safari"}));
    EXPECT_EQ(results[1].appID, "bundle:sfari"); // "safari" inside "wildlife safari guide"

    // "fari" is inside both; neither begins with it, so both are substring matches by name.
    EXPECT_EQ(idsOf(index.results("fari")),
              (std::vector<std::string>{"bundle:safari", "bundle:sfari"}));
    // "ca" begins "Café Menu" and "Calculator"; it is inside no other name.
    EXPECT_EQ(idsOf(index.results("ca")), (std::vector<std::string>{"bundle:menu", "bundle:calc"}));
}

TEST_F(SearchIndexTest, IgnoresCaseAndDiacriticsAndSearchesTheBundleName) {
    EXPECT_EQ(idsOf(index.results("cafe")), std::vector<std::string>{"bundle:menu"});
    EXPECT_EQ(idsOf(index.results("CAFÉ")), std::vector<std::string>{"bundle:menu"});
    const auto results = index.results("termi");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], (SearchResult{"bundle:term", "Shell"})); // listed under its display name
}

TEST_F(SearchIndexTest, EqualFoldedNamesAreOrderedByIdentifier) {
    EXPECT_EQ(idsOf(index.results("notes")),
              (std::vector<std::string>{"bundle:a-notes", "bundle:b-notes"}));
}

TEST_F(SearchIndexTest, BlankQueriesFindNothing) {
    EXPECT_TRUE(index.results("").empty());
    EXPECT_TRUE(index.results(" \t\n").empty());
    EXPECT_TRUE(index.results("zzz").empty());
    EXPECT_TRUE(SearchIndex().results("a").empty());
}

} // namespace
} // namespace velmora::catalog
