/*
 * Checks the preferences value from three sides: its defaults and validation, the upgrade from the
 * older V1 form, and the text names of its enumerations. Validation reports by throwing, so the
 * tests pass a lambda to thrownLauncherError and compare the optional error it returns, where an
 * empty result means the document was accepted. A default-constructed document is the common
 * starting point: tests change a few fields and rely on the others being valid. The upgrade test
 * ties the two forms together by requiring that an upgraded V1 document equals a default one apart
 * from the two carried settings, and that it validates.
 */
#include "core/model/PreferencesDocument.h"
#include "core/model/PreferencesDocumentV1.h"

#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::core {
namespace {

using testsupport::thrownLauncherError;

TEST(PreferencesDocument, DefaultIsTheFirstRunDocument) {
    const PreferencesDocument document;
    EXPECT_EQ(document.schemaVersion, 2);
    // The outer parentheses stop the macro from splitting the braced list at its commas. The hot
    // corner switch has to be off here, because the default document has no corner and would
    // otherwise fail validation.
    EXPECT_EQ(document.entries, (EntrySwitches{true, true, true, false}));
    EXPECT_EQ(document.hotCorner, std::nullopt);
    EXPECT_TRUE(document.showMenuBarIcon);
    EXPECT_EQ(document.sortMode, SortMode::custom);
    EXPECT_EQ(document.gridColumns, 7);
    EXPECT_EQ(document.gridRows, 5);
    EXPECT_FALSE(document.hideNames || document.legacyRestorePromptShown ||
                 document.loginItemRegistered || document.onboardingShown);
    EXPECT_EQ(document.preferredInput, PreferredInput::automatic);
    EXPECT_FALSE(thrownLauncherError([&] { document.validated(); }));
}

// One row of the validation table. The reason is both verdict and expected text: empty means the
// document must pass, otherwise the storage failure must carry exactly this message.
struct GridCase {
    std::int64_t columns;
    std::int64_t rows;
    bool hotCornerSwitch;
    std::optional<ScreenCorner> corner;
    std::optional<std::string> reason; // nothing: valid
};

TEST(PreferencesDocument, ValidatesTheGridBeforeTheHotCorner) {
    const std::string noCorner = "hot corner entry is on without a corner";
    // The rows sit on both sides of each limit: 4 to 12 columns and 3 to 8 rows pass, while 3, 13,
    // 2 and 9 fail. A corner stored while its switch is off is accepted, but a switch without a
    // corner is not. The last row breaks both rules, 13x2 and no corner, and expects the grid
    // message, which fixes the order of the checks.
    const std::vector<GridCase> cases{
        {4, 3, false, std::nullopt, std::nullopt},
        {12, 8, false, std::nullopt, std::nullopt},
        {7, 3, false, std::nullopt, std::nullopt},
        {3, 5, false, std::nullopt, "preferences grid 3x5 is out of range"},
        {13, 5, false, std::nullopt, "preferences grid 13x5 is out of range"},
        {7, 2, false, std::nullopt, "preferences grid 7x2 is out of range"},
        {7, 9, false, std::nullopt, "preferences grid 7x9 is out of range"},
        {-7, 5, false, std::nullopt, "preferences grid -7x5 is out of range"},
        {7, 5, true, std::nullopt, noCorner},
        {7, 5, true, ScreenCorner::bottomLeft, std::nullopt},
        {7, 5, false, ScreenCorner::topRight, std::nullopt},
        {13, 2, true, std::nullopt, "preferences grid 13x2 is out of range"},
    };
    for (const GridCase& c : cases) {
        PreferencesDocument document;
        document.gridColumns = c.columns;
        document.gridRows = c.rows;
        document.entries.hotCorner = c.hotCornerSwitch;
        document.hotCorner = c.corner;

        const std::optional<LauncherError> error =
            thrownLauncherError([&] { document.validated(); });
        if (c.reason) {
            EXPECT_EQ(error, LauncherError::storageFailure(*c.reason))
                << c.columns << "x" << c.rows;
        } else {
            // The streamed text is evaluated only when the expectation fails, which is when error
            // holds a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(error) << c.columns << "x" << c.rows << ": " << error->displayName();
        }
    }
}

TEST(PreferencesDocument, OnlySchema2IsAccepted) {
    PreferencesDocument newer;
    // Two rows would also fail the grid check. Expecting unsupportedVersion(3) therefore shows
    // that the version is looked at first.
    newer.schemaVersion = 3;
    newer.gridRows = 2; // a newer form is reported as such, whatever it holds
    EXPECT_EQ(thrownLauncherError([&] { newer.validated(); }),
              LauncherError::unsupportedVersion(3));

    // Version 1 is refused like 0 and -1: validated() does not upgrade, so an old document has to
    // go through PreferencesDocumentV1::upgraded() first. Older numbers give a storage failure,
    // unlike the separate error for newer ones.
    for (const std::int64_t version : {1, 0, -1}) {
        PreferencesDocument older;
        older.schemaVersion = version;
        EXPECT_EQ(thrownLauncherError([&] { older.validated(); }),
                  LauncherError::storageFailure("preferences schemaVersion " +
                                                std::to_string(version) + " is not supported"));
    }
}

TEST(PreferencesDocumentV1, UpgradeKeepsTheGestureSwitchAndTheInput) {
    const PreferencesDocumentV1 old{1, false, PreferredInput::multitouch};

    // Starting from the defaults makes the comparison cover the fields that V1 does not supply,
    // including schemaVersion, which must come out as 2 and not as the old 1.
    PreferencesDocument expected;
    expected.entries.pinch = false;
    expected.preferredInput = PreferredInput::multitouch;
    const PreferencesDocument upgraded = old.upgraded();
    EXPECT_EQ(upgraded, expected);
    EXPECT_FALSE(thrownLauncherError([&] { upgraded.validated(); }));

    PreferencesDocument withGesture;
    withGesture.preferredInput = PreferredInput::systemEvents;
    EXPECT_EQ((PreferencesDocumentV1{1, true, PreferredInput::systemEvents}.upgraded()),
              withGesture);
}

TEST(PreferencesEnumerations, StringsMatchExactly) {
    // The order matters as well as the content, since the loops below pair names with values by
    // index.
    EXPECT_EQ(allSortModes(), (std::array{SortMode::custom, SortMode::name, SortMode::dateAdded,
                                          SortMode::lastOpened}));
    EXPECT_EQ(allScreenCorners(),
              (std::array{ScreenCorner::topLeft, ScreenCorner::topRight, ScreenCorner::bottomLeft,
                          ScreenCorner::bottomRight}));

    const std::vector<std::string> sortNames{"custom", "name", "dateAdded", "lastOpened"};
    for (std::size_t i = 0; i < sortNames.size(); ++i) {
        EXPECT_EQ(toString(allSortModes()[i]), sortNames[i]);
        EXPECT_EQ(sortModeFromString(sortNames[i]), allSortModes()[i]);
    }
    const std::vector<std::string> cornerNames{"topLeft", "topRight", "bottomLeft", "bottomRight"};
    for (std::size_t i = 0; i < cornerNames.size(); ++i) {
        EXPECT_EQ(toString(allScreenCorners()[i]), cornerNames[i]);
        EXPECT_EQ(screenCornerFromString(cornerNames[i]), allScreenCorners()[i]);
    }
    EXPECT_EQ(preferredInputFromString("automatic"), PreferredInput::automatic);
    EXPECT_EQ(preferredInputFromString("systemEvents"), PreferredInput::systemEvents);
    EXPECT_EQ(preferredInputFromString("multitouch"), PreferredInput::multitouch);

    // Near misses in case, spacing or spelling yield nothing, not a fallback value, so the caller
    // has to decide what an unknown name means.
    for (const char* text : {"Name", "NAME", "", " name", "date_added"}) {
        EXPECT_EQ(sortModeFromString(text), std::nullopt) << text;
    }
    EXPECT_EQ(screenCornerFromString("TopLeft"), std::nullopt);
    EXPECT_EQ(preferredInputFromString("Automatic"), std::nullopt);
}

} // namespace
} // namespace velmora::core
