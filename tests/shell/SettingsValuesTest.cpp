// The plain values the panels show: the snapshot's equality, the update line, the file-size and
// format texts.
#include "shell/ByteCountFormat.h"
#include "shell/LocalizedFormat.h"
#include "shell/SettingsSnapshot.h"
#include "shell/UpdateLine.h"

#include <functional>

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

using update::UpdateActivity;

// The model publishes a snapshot only when it differs from the last, so a field left out of the
// comparison would change without the panels hearing of it. A new field needs a row here.
TEST(SettingsSnapshotTest, DiffersWhenAnyOneFieldDiffers) {
    const SettingsSnapshot base;
    // Each row must set a value other than the field's default, or it would compare equal and
    // fail. An empty message counts as different from no message at all.
    const std::vector<std::pair<const char*, std::function<void(SettingsSnapshot&)>>> changes = {
        {"message present", [](SettingsSnapshot& s) { s.statusMessage = "Saved"; }},
        {"message empty", [](SettingsSnapshot& s) { s.statusMessage = ""; }},
        {"preference", [](SettingsSnapshot& s) { s.preferences.gridRows = 6; }},
        {"nested entry", [](SettingsSnapshot& s) { s.preferences.entries.pinch = false; }},
        {"trust", [](SettingsSnapshot& s) { s.accessibilityTrusted = true; }},
        {"status text", [](SettingsSnapshot& s) { s.hotCornerStatus = "Ready"; }},
        {"dock", [](SettingsSnapshot& s) { s.dockPinned = true; }},
        {"restore", [](SettingsSnapshot& s) { s.legacyRestoreAvailable = true; }},
        {"update text", [](SettingsSnapshot& s) { s.update.text = "Checking"; }},
        {"update indicator",
         [](SettingsSnapshot& s) { s.update.indicator = UpdateLine::Indicator::bar; }},
        {"update button", [](SettingsSnapshot& s) { s.update.canCheck = false; }},
    };
    for (const auto& [name, change] : changes) {
        // Every row starts from a fresh copy, so a difference can come only from the one field it
        // changes.
        SettingsSnapshot changed = base;
        change(changed);
        EXPECT_NE(changed, base) << name;
    }
    // Both messages are present here, so this checks that their texts are compared and not merely
    // their presence.
    SettingsSnapshot one = base, other = base;
    one.statusMessage = "A";
    other.statusMessage = "B";
    EXPECT_NE(one, other);
    other.statusMessage = "A";
    EXPECT_EQ(one, other);
}

TEST(UpdateLineTest, EachActivityGivesItsSentenceIndicatorAndButton) {
    using Indicator = UpdateLine::Indicator;
    struct Case {
        UpdateActivity activity;
        bool launcherShown;
        std::optional<std::string> text;
        Indicator indicator;
        bool canCheck;
    };
    // The two `ready` rows differ only in launcherShown, which selects the end of the sentence. A
    // download with 0 bytes leaves the size out; 1'048'576 bytes show as 1 MB because the units
    // are decimal. Checking is refused while an update is under way or waiting to install, and
    // allowed again after a failure.
    const std::vector<Case> cases = {
        {UpdateActivity::idle(), false, std::nullopt, Indicator::none, true},
        {UpdateActivity::checking(), false, "Checking for updates\u2026", Indicator::spinner,
         false},
        {UpdateActivity::downloading("2.1", 0), false, "Downloading 2.1\u2026", Indicator::bar,
         false},
        {UpdateActivity::downloading("2.1", 1'048'576), false, "Downloading 2.1 (1 MB)\u2026",
         Indicator::bar, false},
        {UpdateActivity::preparing("2.1"), true, "Preparing 2.1\u2026", Indicator::bar, false},
        {UpdateActivity::ready("2.1"), true,
         "2.1 is downloaded. It installs automatically when the launcher closes.", Indicator::none,
         false},
        {UpdateActivity::ready("2.1"), false,
         "2.1 is downloaded. It installs automatically when you close Settings.", Indicator::none,
         false},
        {UpdateActivity::upToDate("2.0"), false, "Velmora is up to date (2.0).", Indicator::none,
         true},
        {UpdateActivity::updated("2.1"), false, "Updated to 2.1.", Indicator::none, true},
        {UpdateActivity::unavailable(), false,
         "Unable to check for updates right now (or the download failed). Try again later.",
         Indicator::none, true},
    };
    for (const Case& c : cases) {
        const UpdateLine line = UpdateLine::make(c.activity, c.launcherShown);
        // The expected sentence names the failing row; the idle row has none and is reported as
        // "(none)".
        EXPECT_EQ(line.text, c.text) << c.text.value_or("(none)");
        EXPECT_EQ(line.indicator, c.indicator) << c.text.value_or("(none)");
        EXPECT_EQ(line.canCheck, c.canCheck) << c.text.value_or("(none)");
    }
}

TEST(ByteCountFormatTest, WritesFileSizesInDecimalUnits) {
    // Units step by 1000, and the precision grows with them: 12'345 gives 12 KB with no decimals,
    // 1'500'000 gives 1.5 MB with one, and 2'345'678'901 gives 2.35 GB with two. Trailing zeros
    // are dropped, so 1'048'576 is 1 MB and not 1.0 MB. At 999'499 the value rounds to 999 KB,
    // while 999'500 rounds to 1000 KB and so moves up to 1 MB.
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {12'345, "12 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // rounding reaches the next unit
        {1'048'576, "1 MB"},
        {1'500'000, "1.5 MB"},
        {2'345'678'901, "2.35 GB"},
        {3'000'000'000'000, "3 TB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(fileStyleByteCount(bytes), text) << bytes;
    }
}

TEST(LocalizedFormatTest, FillsPlaceholdersInOrderAndInsertsValuesUnchanged) {
    // Values arrive as texts whatever the placeholder's kind, so %lld takes "3" just as %@ would.
    EXPECT_EQ(localizedFormat("Pages: %lld \u00b7 Folders: %lld", {"3", "2"}),
              "Pages: 3 \u00b7 Folders: 2");
    // The inserted value looks like placeholders itself. It must come out as it is, so the filled
    // text is not searched a second time.
    EXPECT_EQ(localizedFormat("Updated to %@.", {"%@ %lld"}), "Updated to %@ %lld.");
    // With too few values the remaining placeholder stays in the text; in the next line a surplus
    // value is ignored.
    EXPECT_EQ(localizedFormat("A %@ and %@", {"one"}), "A one and %@");
    EXPECT_EQ(localizedFormat("No placeholder", {"x"}), "No placeholder");
}

} // namespace
} // namespace velmora::shell
