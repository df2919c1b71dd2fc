/*
 * Checks the rules a layout document must meet, and the error reported when it breaks one. The
 * structure tests take one valid document, apply a small edit and compare the resulting error, or
 * its absence, with the expected one. Where an edit breaks several rules, the expected message
 * also fixes the order of the checks. The version tests cover the current form and the legacy
 * form, which differ in the accepted version number and in a cap on main page items.
 */
#include "core/model/LayoutDocument.h"

#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::core {
namespace {

using testsupport::thrownLauncherError;
using testsupport::uuid;

// Two main pages; the first holds two applications and a folder of two pages.
LayoutDocument validDocument() {
    // The schema version keeps its default, which the current check accepts. Main pages use ids 1
    // and 2, the folder 10 and its pages 11 and 12, and the apps are a to f, so edits below can
    // collide with them on purpose or stay clear of them.
    LayoutDocument document;
    document.revision = 9;
    document.pages = {
        LayoutPage{uuid(1),
                   {LayoutItem::app("a"), LayoutItem::app("b"), LayoutItem::folder(uuid(10))}},
        LayoutPage{uuid(2), {LayoutItem::app("f")}},
    };
    document.folders = {
        LayoutFolder{uuid(10),
                     "Work",
                     FolderRole::user,
                     {FolderPage{uuid(11), {"c", "d"}}, FolderPage{uuid(12), {"e"}}}}};
    return document;
}

// Uses two ids, `id` for the folder and `id + 1` for its single page, so calls need ids at least
// two apart, such as 20 and 30.
LayoutFolder folder(std::uint8_t id, std::string name, FolderRole role, std::string member) {
    return LayoutFolder{uuid(id), std::move(name), role, {FolderPage{uuid(id + 1), {member}}}};
}

// Gives m0, m1 and so on, distinct from each other and from the apps of the valid document, so a
// long list tests the size limit and not uniqueness.
std::vector<std::string> members(std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back("m" + std::to_string(i));
    }
    return ids;
}

// The prefix p keeps these ids apart from those of `members` and of the valid document.
std::vector<LayoutItem> appItems(std::size_t count) {
    std::vector<LayoutItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(LayoutItem::app("p" + std::to_string(i)));
    }
    return items;
}

struct StructureCase {
    const char* name;
    // Changes a fresh valid document in place before it is checked.
    std::function<void(LayoutDocument&)> edit;
    std::optional<std::string> reason; // nothing: the document passes

    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const StructureCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(LayoutStructure, ReportsTheFirstBrokenRule) {
    LayoutDocument document = validDocument();
    GetParam().edit(document);

    // Holds the thrown error, or nothing if the document passed; both outcomes are valid,
    // depending on the case.
    const std::optional<LauncherError> error = thrownLauncherError([&] { document.validated(); });

    if (!GetParam().reason) {
        EXPECT_FALSE(error) << error->displayName();
        return;
    }
    // Must stop the test here, since the next line reads the error.
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, LauncherError::storageFailure(*GetParam().reason));
}

// Limits are tested on both sides: a folder page passes with 28 members and fails with 29, while a
// main page passes even with 200 items. The function at the end turns the case name into the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Validation, LayoutStructure,
    ::testing::Values(
        StructureCase{"Unchanged", [](LayoutDocument&) {}, std::nullopt},
        StructureCase{"OnePageWithoutItems",
                      [](LayoutDocument& d) {
                          // Replacing the pages also removes the item that refers to folder 10, so
                          // the folder has to go too; otherwise it would be stored without a
                          // reference.
                          d.pages = {LayoutPage{uuid(1), {}}};
                          d.folders.clear();
                      },
                      std::nullopt},
        StructureCase{"BlankAppIDsPass",
                      [](LayoutDocument& d) {
                          // An app id is rejected when empty, not when blank, unlike a folder
                          // name, where whitespace counts as empty. The two ids added here differ,
                          // because equal ones would break uniqueness.
                          d.pages[1].items.push_back(LayoutItem::app(" "));
                          d.folders[0].pages[1].appIDs.push_back("\t");
                      },
                      std::nullopt},
        StructureCase{"EmptyFolderPageBesideMembersPasses",
                      [](LayoutDocument& d) { d.folders[0].pages[1].appIDs.clear(); },
                      std::nullopt},
        StructureCase{"FolderPageOf28Passes",
                      [](LayoutDocument& d) { d.folders[0].pages[1].appIDs = members(28); },
                      std::nullopt},
        StructureCase{"LongMainPagePasses",
                      [](LayoutDocument& d) { d.pages[1].items = appItems(200); }, std::nullopt},
        StructureCase{"NoMainPage", [](LayoutDocument& d) { d.pages.clear(); },
                      "document must contain at least one main page"},
        StructureCase{"DuplicateMainPage", [](LayoutDocument& d) { d.pages[1].id = uuid(1); },
                      "duplicate main page id"},
        StructureCase{
            "FolderReferencedTwice",
            [](LayoutDocument& d) { d.pages[1].items.push_back(LayoutItem::folder(uuid(10))); },
            "folder must be referenced exactly once"},
        StructureCase{"EmptyAppID",
                      [](LayoutDocument& d) { d.pages[1].items.push_back(LayoutItem::app("")); },
                      "app id must be non-empty"},
        StructureCase{"AppOnTwoMainPages",
                      [](LayoutDocument& d) { d.pages[1].items.push_back(LayoutItem::app("a")); },
                      "app reference is not globally unique"},
        StructureCase{"AppOnPageAndInFolder",
                      [](LayoutDocument& d) { d.folders[0].pages[0].appIDs.push_back("f"); },
                      "app reference is not globally unique"},
        StructureCase{"AppOnTwoFolderPages",
                      [](LayoutDocument& d) { d.folders[0].pages[1].appIDs.push_back("c"); },
                      "app reference is not globally unique"},
        StructureCase{"FolderIDEqualsMainPageID",
                      [](LayoutDocument& d) {
                          // Takes the id of the second main page: folders and main pages must not
                          // share ids, although they are stored in separate lists.
                          d.folders[0].id = uuid(2);
                          // The item follows the new id, so the reference still matches and the
                          // duplicate id is the one broken rule.
                          d.pages[0].items[2] = LayoutItem::folder(uuid(2));
                      },
                      "duplicate folder id"},
        StructureCase{"FolderPageIDEqualsItsFolderID",
                      [](LayoutDocument& d) { d.folders[0].pages[1].id = uuid(10); },
                      "duplicate folder page id"},
        StructureCase{"FolderPageIDEqualsMainPageID",
                      [](LayoutDocument& d) { d.folders[0].pages[0].id = uuid(1); },
                      "duplicate folder page id"},
        StructureCase{"BlankFolderName", [](LayoutDocument& d) { d.folders[0].name = " \t\n\r "; },
                      "folder name must be non-empty"},
        StructureCase{"UnicodeSpaceFolderName",
                      [](LayoutDocument& d) { d.folders[0].name = "\u00A0\u2003\u3000\u2028"; },
                      "folder name must be non-empty"},
        StructureCase{"FolderWithoutPages", [](LayoutDocument& d) { d.folders[0].pages.clear(); },
                      "folder must contain at least one member"},
        StructureCase{"FolderWithOnlyEmptyPages",
                      [](LayoutDocument& d) {
                          // Both pages must be emptied, since one empty page beside a page with
                          // members passes.
                          d.folders[0].pages[0].appIDs.clear();
                          d.folders[0].pages[1].appIDs.clear();
                      },
                      "folder must contain at least one member"},
        StructureCase{"FolderPageOf29",
                      [](LayoutDocument& d) { d.folders[0].pages[1].appIDs = members(29); },
                      "folder page exceeds 28 items"},
        StructureCase{"EmptyFolderMember",
                      [](LayoutDocument& d) { d.folders[0].pages[1].appIDs.push_back(""); },
                      "folder member id must be non-empty"},
        StructureCase{"TwoGamesFolders",
                      [](LayoutDocument& d) {
                          d.folders[0].role = FolderRole::games;
                          d.folders.push_back(folder(20, "Games", FolderRole::games, "g"));
                          // The second folder gets its own item, so that a missing reference
                          // cannot be the reason for the failure.
                          d.pages[1].items.push_back(LayoutItem::folder(uuid(20)));
                      },
                      "at most one folder may carry role=games"},
        StructureCase{"GamesRuleWaitsForEveryFolder",
                      [](LayoutDocument& d) {
                          // Two games folders come before a user folder with an empty name. The
                          // name is reported, which shows that games folders are counted after the
                          // rules of the single folders have been checked.
                          d.folders[0].role = FolderRole::games;
                          d.folders.push_back(folder(20, "Games", FolderRole::games, "g"));
                          d.folders.push_back(folder(30, "", FolderRole::user, "h"));
                          d.pages[1].items.push_back(LayoutItem::folder(uuid(20)));
                          d.pages[1].items.push_back(LayoutItem::folder(uuid(30)));
                      },
                      "folder name must be non-empty"},
        StructureCase{"UnreferencedFolder",
                      [](LayoutDocument& d) {
                          // Valid in itself, but no item refers to it. The cases below cover the
                          // opposite, an item without a folder, and a swap where the counts agree
                          // at one each but the ids differ, so comparing counts would not be
                          // enough.
                          d.folders.push_back(folder(20, "Spare", FolderRole::user, "g"));
                      },
                      "folder references must match stored folders exactly"},
        StructureCase{
            "ItemOfMissingFolder",
            [](LayoutDocument& d) { d.pages[1].items.push_back(LayoutItem::folder(uuid(40))); },
            "folder references must match stored folders exactly"},
        StructureCase{"ItemOfMissingFolderInsteadOfStoredOne",
                      [](LayoutDocument& d) { d.pages[0].items[2] = LayoutItem::folder(uuid(40)); },
                      "folder references must match stored folders exactly"}),
    [](const ::testing::TestParamInfo<StructureCase>& info) { return info.param.name; });

// Older, zero and negative versions are a storage failure, while a newer one has an error of its
// own that carries the number.
TEST(LayoutVersion, CurrentFormRejectsOtherVersions) {
    for (const std::int64_t version : {1, 0, -4}) {
        // The rest of the document is valid, so the version alone causes the error.
        LayoutDocument document = validDocument();
        document.schemaVersion = version;
        EXPECT_EQ(thrownLauncherError([&] { document.validated(); }),
                  LauncherError::storageFailure("schemaVersion " + std::to_string(version) +
                                                " is not supported"));
    }

    // A newer form is reported as such, whatever else the document holds.
    LayoutDocument newer;
    newer.schemaVersion = 3;
    EXPECT_EQ(thrownLauncherError([&] { newer.validated(); }),
              LauncherError::unsupportedVersion(3));
}

TEST(LayoutVersion, LegacyFormCapsMainPagesAt35Items) {
    LayoutDocument document = validDocument();
    // Needed because the legacy check refuses any version other than 1.
    document.schemaVersion = 1;
    // Exactly at the cap, which still passes.
    document.pages[1].items = appItems(35);
    EXPECT_FALSE(thrownLauncherError([&] { document.validatedLegacyV1(); }));

    document.pages[1].items = appItems(36);
    EXPECT_EQ(thrownLauncherError([&] { document.validatedLegacyV1(); }),
              LauncherError::storageFailure("main page exceeds 35 items"));

    // The cap is checked before the page's items.
    document.pages[1].items.back() = LayoutItem::app("");
    EXPECT_EQ(thrownLauncherError([&] { document.validatedLegacyV1(); }),
              LauncherError::storageFailure("main page exceeds 35 items"));
}

TEST(LayoutVersion, LegacyFormKeepsTheOtherRules) {
    LayoutDocument document = validDocument();
    document.schemaVersion = 1;
    // The first page of the folder gets one member too many; folder pages have the same limit of
    // 28 in both forms.
    document.folders[0].pages[0].appIDs = members(29);
    EXPECT_EQ(thrownLauncherError([&] { document.validatedLegacyV1(); }),
              LauncherError::storageFailure("folder page exceeds 28 items"));
}

// Unlike the current check, this one gives a newer version such as 3 the same storage failure as 0
// or 2.
TEST(LayoutVersion, LegacyCheckAcceptsOnlyVersion1) {
    for (const std::int64_t version : {2, 0, 3}) {
        LayoutDocument document = validDocument();
        document.schemaVersion = version;
        EXPECT_EQ(thrownLauncherError([&] { document.validatedLegacyV1(); }),
                  LauncherError::storageFailure("schemaVersion " + std::to_string(version) +
                                                " is not v1"));
    }
}

} // namespace
} // namespace velmora::core
