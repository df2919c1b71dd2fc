/*
 * Checks how the preferences are written to JSON and read back, in the current form and in the
 * older three-field form. One JSON text with the default settings is the base: it is compared with
 * a default document, decoded, and edited to make broken inputs. Failures are checked by the kind
 * of error and by the key it names. Reading is strict about missing keys, types and spelling, but
 * accepts unknown keys and an absent corner.
 */
#include "core/model/PreferencesDocumentJson.h"

#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora::core {
namespace {

using base::Json;
using base::JsonDecodeError;
using testsupport::thrownDecodeError;
using Kind = JsonDecodeError::Kind;

// Has to agree with the defaults of `PreferencesDocument`; a changed default must be changed here
// too. The optional key "hotCorner" is absent at the top level; the one inside "entries" is a
// separate on/off switch.
const char* const defaultJson = R"({
    "schemaVersion": 2,
    "entries": {"pinch": true, "launchpadKey": true, "hotkey": true, "hotCorner": false},
    "showMenuBarIcon": true,
    "sortMode": "custom",
    "gridColumns": 7,
    "gridRows": 5,
    "hideNames": false,
    "legacyRestorePromptShown": false,
    "loginItemRegistered": false,
    "onboardingShown": false,
    "preferredInput": "automatic"
})";

TEST(PreferencesDocumentJson, DefaultDocumentLeavesOutTheCorner) {
    EXPECT_EQ(toJson(PreferencesDocument{}), base::parseJson(defaultJson));
}

TEST(PreferencesDocumentJson, RoundTripsEveryField) {
    PreferencesDocument document;
    // Alternating values, so two neighbouring switches swapped while writing or reading would show
    // up.
    document.entries = EntrySwitches{false, true, false, true};
    document.hotCorner = ScreenCorner::bottomRight;
    document.showMenuBarIcon = false;
    document.sortMode = SortMode::lastOpened;
    document.gridColumns = 12;
    document.gridRows = 3;
    document.hideNames = true;
    document.legacyRestorePromptShown = true;
    document.loginItemRegistered = true;
    document.onboardingShown = true;
    document.preferredInput = PreferredInput::systemEvents;

    const Json json = toJson(document);
    // Choices are stored as their exact names, not as numbers.
    EXPECT_EQ(json.at("hotCorner"), "bottomRight");
    EXPECT_EQ(json.at("sortMode"), "lastOpened");
    // Goes through text and back instead of decoding `json` directly, so the printed form is
    // covered as well.
    EXPECT_EQ(decodePreferencesDocument(base::parseJson(base::encodePrettyJson(json))), document);
}

TEST(PreferencesDocumentJson, MissingOrNullCornerReadsAsNone) {
    Json json = base::parseJson(defaultJson);
    EXPECT_EQ(decodePreferencesDocument(json), PreferencesDocument{});

    // An explicit null must read the same as a key that is not there.
    json["hotCorner"] = nullptr;
    json["futureSetting"] = 42; // unknown keys are ignored
    EXPECT_EQ(decodePreferencesDocument(json), PreferencesDocument{});
}

struct PreferencesDecodeFailure {
    const char* name;
    // Damages a fresh copy of the default JSON before it is decoded.
    std::function<void(Json&)> edit;
    Kind kind;
    // The key the error must name. For a nested value it is the inner key alone: "hotkey", without
    // "entries".
    std::string key;

    friend void PrintTo(const PreferencesDecodeFailure& c, std::ostream* out) { *out << c.name; }
};

class PreferencesDecode : public ::testing::TestWithParam<PreferencesDecodeFailure> {};

TEST_P(PreferencesDecode, RejectsTheDocument) {
    Json json = base::parseJson(defaultJson);
    GetParam().edit(json);
    const auto error = thrownDecodeError([&] { (void)decodePreferencesDocument(json); });
    // The helper has already recorded a failure if nothing was thrown; this stops the test before
    // the empty result is read.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), GetParam().kind);
    EXPECT_EQ(error->key(), GetParam().key);
}

// A missing key is keyNotFound, a value of the wrong type is typeMismatch, and a string that names
// no known choice is dataCorrupted. Numbers are not converted: 7.0 is refused as a column count
// and 0 as a boolean. Names are case-sensitive, so "Name" fails where "name" is meant.
INSTANTIATE_TEST_SUITE_P(
    Preferences, PreferencesDecode,
    ::testing::Values(
        PreferencesDecodeFailure{"MissingOnboardingShown",
                                 [](Json& j) { j.erase("onboardingShown"); }, Kind::keyNotFound,
                                 "onboardingShown"},
        PreferencesDecodeFailure{"MissingEntries", [](Json& j) { j.erase("entries"); },
                                 Kind::keyNotFound, "entries"},
        PreferencesDecodeFailure{"MissingEntrySwitch",
                                 [](Json& j) { j["entries"].erase("hotkey"); }, Kind::keyNotFound,
                                 "hotkey"},
        PreferencesDecodeFailure{"MissingPreferredInput",
                                 [](Json& j) { j.erase("preferredInput"); }, Kind::keyNotFound,
                                 "preferredInput"},
        PreferencesDecodeFailure{"CapitalisedSortMode", [](Json& j) { j["sortMode"] = "Name"; },
                                 Kind::dataCorrupted, "sortMode"},
        PreferencesDecodeFailure{"CapitalisedCorner", [](Json& j) { j["hotCorner"] = "TopLeft"; },
                                 Kind::dataCorrupted, "hotCorner"},
        PreferencesDecodeFailure{"NumericCorner", [](Json& j) { j["hotCorner"] = 1; },
                                 Kind::typeMismatch, "hotCorner"},
        PreferencesDecodeFailure{"UnknownInput", [](Json& j) { j["preferredInput"] = "trackpad"; },
                                 Kind::dataCorrupted, "preferredInput"},
        PreferencesDecodeFailure{"FloatColumns", [](Json& j) { j["gridColumns"] = 7.0; },
                                 Kind::typeMismatch, "gridColumns"},
        PreferencesDecodeFailure{"NumberAsBool", [](Json& j) { j["hideNames"] = 0; },
                                 Kind::typeMismatch, "hideNames"}),
    [](const ::testing::TestParamInfo<PreferencesDecodeFailure>& info) { return info.param.name; });

// The older form has no optional field, so taking out any one of its three keys must fail.
TEST(PreferencesDocumentV1Json, RoundTripsAndRequiresEveryKey) {
    const PreferencesDocumentV1 document{1, false, PreferredInput::multitouch};
    const Json json = toJson(document);
    EXPECT_EQ(
        json,
        base::parseJson(
            R"({"schemaVersion": 1, "gestureEnabled": false, "preferredInput": "multitouch"})"));
    EXPECT_EQ(decodePreferencesDocumentV1(json), document);

    for (const char* key : {"schemaVersion", "gestureEnabled", "preferredInput"}) {
        // Works on a copy, so that just one key is missing in each round.
        Json missing = json;
        missing.erase(key);
        const auto error = thrownDecodeError([&] { (void)decodePreferencesDocumentV1(missing); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), Kind::keyNotFound);
        EXPECT_EQ(error->key(), key);
    }
}

} // namespace
} // namespace velmora::core
