/*
 * Feeds hand-built layouts and catalogs to the probe and compares the whole result, which is
 * either a summary with its layout or a reason for refusal. The two builders number their
 * identifiers alike, so a pair of counts fixes exactly how many entries match. The other tests pin
 * down how the catalog index treats letter case, duplicates and absent identifiers, and how
 * results and reasons become text.
 */
#include "legacy/LegacyMatching.h"

#include "legacy/LegacyCatalogIndex.h"
#include "legacy/LegacyFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::legacy {
namespace {

using testsupport::app;
using testsupport::folder;
using testsupport::installed;
using Reason = LegacyUnavailableReason;

// A layout of `count` identifiers "com.example.0" on: the first half on a page, the rest in a
// folder on a second page.
LegacyLayout layoutOf(int count) {
    // Both pages must exist from the start, because the code below reaches them by index.
    LegacyLayout layout{{{}, {}}};
    std::vector<std::string> members;
    for (int i = 0; i < count; ++i) {
        const std::string id = "com.example." + std::to_string(i);
        // The division rounds down: of 3 identifiers one goes on the page and two into the folder,
        // and a single one goes into the folder.
        if (i < count / 2) {
            layout.pages[0].push_back(app(id));
        } else {
            members.push_back(id);
        }
    }
    layout.pages[1].push_back(folder("Rest", members));
    return layout;
}

// A catalog holding the first `count` identifiers of layoutOf, and one the layout lacks.
core::CatalogSnapshot catalogOf(int count) {
    // The extra record must not raise the matched count, and it keeps the catalog from being empty
    // when `count` is 0.
    std::vector<core::AppRecord> apps{installed("com.example.unrelated")};
    for (int i = 0; i < count; ++i) {
        apps.push_back(installed("com.example." + std::to_string(i)));
    }
    return testsupport::catalog(std::move(apps));
}

TEST(LegacyMatchingTest, AtLeastHalfInstalledIsAvailable) {
    struct Case {
        int ids;
        int installed;
        bool available;
    };
    // The odd totals show that half is not rounded down: 1 of 3 is refused although 3 / 2 is 1 in
    // integers, while 5 of 10 is exactly half and passes.
    for (const Case c :
         {Case{10, 5, true}, Case{10, 4, false}, Case{10, 10, true}, Case{10, 0, false},
          Case{2, 1, true}, Case{3, 1, false}, Case{3, 2, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.installed) + " of " + std::to_string(c.ids));
        const LegacyLayout layout = layoutOf(c.ids);
        const LegacyLayoutProbe probe = LegacyMatching::probe(layout, catalogOf(c.installed));
        if (c.available) {
            // The numbers are pages, folders, entries and matches. Applications inside the folder
            // count as entries and the folder itself does not, so 10 identifiers give 10.
            EXPECT_EQ(probe, LegacyLayoutProbe::available(
                                 LegacyLayoutSummary{2, 1, static_cast<std::size_t>(c.ids),
                                                     static_cast<std::size_t>(c.installed)},
                                 layout));
        } else {
            EXPECT_EQ(probe, LegacyLayoutProbe::unavailable(Reason::belowMatchThreshold));
        }
    }
}

TEST(LegacyMatchingTest, ALayoutWithoutApplicationsIsEmpty) {
    const auto catalog = catalogOf(3);
    EXPECT_EQ(LegacyMatching::probe(LegacyLayout{}, catalog),
              LegacyLayoutProbe::unavailable(Reason::empty));
    // Folders without members count as no applications at all, so the reason is `empty` and not a
    // missed threshold.
    EXPECT_EQ(LegacyMatching::probe(LegacyLayout{{{folder("A", {})}, {folder("B", {})}}}, catalog),
              LegacyLayoutProbe::unavailable(Reason::empty));
}

TEST(LegacyMatchingTest, LetterCaseIsIgnoredAndTheFirstInstalledRecordWins) {
    const LegacyLayout layout{{{app("com.example.App")}}};
    core::AppRecord second = installed("com.example.APP");
    // Both records have the same identifier once case is ignored; the different id shows which of
    // them the index returned.
    second.id = "path:/Applications/Second.app";
    const auto catalog =
        testsupport::catalog({installed("com.example.app"), second, installed("com.other")});
    EXPECT_TRUE(LegacyMatching::probe(layout, catalog).isAvailable());

    const LegacyCatalogIndex index(catalog);
    ASSERT_NE(index.find("COM.EXAMPLE.APP"), nullptr);
    EXPECT_EQ(index.find("COM.EXAMPLE.APP")->id, "bundle:com.example.app");
    EXPECT_EQ(index.find("com.example.missing"), nullptr);
    // Records without a bundle identifier, or with an empty one, are not indexed.
    core::AppRecord plain = installed("");
    plain.id = "path:/Applications/Plain.app";
    // Copied before the reset below, so `plain` keeps an empty identifier while `none` has no
    // identifier.
    core::AppRecord none = plain;
    none.bundleID.reset();
    EXPECT_FALSE(LegacyCatalogIndex(testsupport::catalog({plain, none})).contains(""));
}

TEST(LegacyMatchingTest, DiagnosticDescriptionsAndReasonNames) {
    EXPECT_EQ(LegacyLayoutProbe::available(LegacyLayoutSummary{3, 2, 40, 31}, LegacyLayout{})
                  .diagnosticDescription(),
              "available pages=3 folders=2 entries=40 matched=31");
    EXPECT_EQ(LegacyLayoutProbe::unavailable(Reason::belowMatchThreshold).diagnosticDescription(),
              "unavailable(belowMatchThreshold)");
    for (const Reason reason : {Reason::notFound, Reason::unreadable, Reason::unknownFormat,
                                Reason::empty, Reason::belowMatchThreshold}) {
        EXPECT_EQ(legacyUnavailableReasonFromString(toString(reason)), reason);
    }
    EXPECT_EQ(toString(Reason::unknownFormat), "unknownFormat");
    // Reason names are matched with their exact case, unlike bundle identifiers.
    EXPECT_EQ(legacyUnavailableReasonFromString("NotFound"), std::nullopt);
    EXPECT_EQ(legacyUnavailableReasonFromString(""), std::nullopt);
}

} // namespace
} // namespace velmora::legacy
