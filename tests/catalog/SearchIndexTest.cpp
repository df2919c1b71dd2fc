#include "catalog/SearchIndex.h"

#include "base/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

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

TEST(SearchIndexHangulTest, ASyllableStillBeingComposedMatchesTheFinishedOne) {
    const SearchIndex index{core::CatalogSnapshot{
        1,
        {
            app("bundle:korean", "한국어 사전"),
            app("bundle:hangul", "Dict 한글"),
            app("bundle:kanji", "Dict 漢字"),
        },
    }};
    // "한구" is on its way to "한국": its last syllable begins the name's second.
    for (const char* query : {"한구", "한국", "한국어 사"}) {
        EXPECT_EQ(idsOf(index.results(query)), std::vector<std::string>{"bundle:korean"}) << query;
    }
    EXPECT_EQ(idsOf(index.results("한")),
              (std::vector<std::string>{"bundle:korean", "bundle:hangul"}));
    EXPECT_EQ(idsOf(index.results("구")), std::vector<std::string>{"bundle:korean"}); // inside
    // Only the last syllable may be unfinished; a different one is no match.
    EXPECT_TRUE(index.results("하국").empty());
    EXPECT_TRUE(index.results("한국아").empty());
    // Names still order as their composed forms do: 漢 (U+6F22) before 한 (U+D55C), although
    // the letters of 한 (U+1112...) come before 漢.
    EXPECT_EQ(idsOf(index.results("dict")),
              (std::vector<std::string>{"bundle:kanji", "bundle:hangul"}));
}

// The index finds a query in all its names at once; checking each name on its own must give the
// same results in the same order, also for queries that would span two names.
TEST(SearchIndexScanTest, FindsWhatCheckingEachNameFinds) {
    const std::vector<std::string> syllables{"ka", "Lo", "mi", "\u00C9t", "ra", "zu", " ", "na"};
    core::CatalogSnapshot snapshot{1, {}};
    for (int i = 0; i < 300; ++i) {
        std::string display = syllables[i % 8] + syllables[(i / 8) % 8] + syllables[(i / 64) % 8];
        std::string bundle = i % 3 == 0 ? syllables[(i * 5) % 8] + "app" : display;
        snapshot.apps.push_back(app("bundle:id" + std::to_string(i % 290), display, bundle));
    }
    snapshot.apps.push_back(app("bundle:empty", "", "x")); // an empty display name
    const SearchIndex index(snapshot);

    const auto expected = [&](const std::string& query) {
        const std::string folded = base::unicode::foldedForMatching(query);
        std::vector<std::tuple<int, std::string, std::string, std::string>> found;
        for (const auto& record : snapshot.apps) {
            const std::string display = base::unicode::foldedForMatching(record.displayName);
            const std::string bundle = base::unicode::foldedForMatching(record.bundleName);
            const bool prefix = display.starts_with(folded) || bundle.starts_with(folded);
            if (prefix || display.find(folded) != std::string::npos ||
                bundle.find(folded) != std::string::npos) {
                found.emplace_back(prefix ? 0 : 1, base::unicode::folded(record.displayName),
                                   record.id, record.displayName);
            }
        }
        std::stable_sort(found.begin(), found.end());
        std::vector<SearchResult> results;
        for (const auto& [group, name, id, display] : found) {
            results.push_back(SearchResult{id, display});
        }
        return results;
    };
    for (const std::string query : {"k", "a", "ka", "alo", "ra zu", "et", "\u00E9t", "o", "app",
                                    "kaloka", "pk", "mika", "x", "aka"}) {
        EXPECT_EQ(index.results(query), expected(query)) << query;
    }
}

TEST_F(SearchIndexTest, BlankQueriesFindNothing) {
    EXPECT_TRUE(index.results("").empty());
    EXPECT_TRUE(index.results(" \t\n").empty());
    EXPECT_TRUE(index.results("zzz").empty());
    EXPECT_TRUE(SearchIndex().results("a").empty());
}

} // namespace
} // namespace velmora::catalog
