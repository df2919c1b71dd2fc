/*
 * Pins how a layout document is turned into JSON and read back. The writing tests compare the tree
 * form with a literal, with its own reread text, and with the output of the direct text encoder.
 * The reading tests cover accepted oddities first, then a table of rejected documents that runs
 * through one parameterised test checking error kind, key and, for some cases, the description.
 */
#include "core/model/LayoutDocumentJson.h"

#include "base/JsonWriter.h"
#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace velmora::core {
namespace {

using base::Json;
using base::JsonDecodeError;
using testsupport::thrownDecodeError;
using testsupport::uuid;
using Kind = JsonDecodeError::Kind;

const std::string page1 = "00000000-0000-0000-0000-000000000001";
// The digits are hexadecimal, so uuid(10) ends in 0A and uuid(11) in 0B.
const std::string folder10 = "00000000-0000-0000-0000-00000000000A";
const std::string folderPage11 = "00000000-0000-0000-0000-00000000000B";

// Covers both item kinds, both folder roles, a page without items and a folder without pages.
// Later tests edit it by index, such as folders[1] or pages[0].items[0], so the order of entries
// matters.
LayoutDocument sampleDocument() {
    LayoutDocument document;
    document.revision = 12;
    document.pages = {
        LayoutPage{uuid(1),
                   {LayoutItem::app("bundle:com.example.mail"), LayoutItem::folder(uuid(10))}},
        LayoutPage{uuid(2), {}},
    };
    document.folders = {
        LayoutFolder{
            uuid(10), "Spiele", FolderRole::games, {FolderPage{uuid(11), {"path:/A.app", "b"}}}},
        LayoutFolder{uuid(20), "Work", FolderRole::user, {}},
    };
    return document;
}

TEST(LayoutDocumentJson, WritesEveryKeyAndOnlyTheItemsPayload) {
    LayoutDocument document;
    document.revision = 3;
    document.pages = {LayoutPage{uuid(1), {LayoutItem::app("a"), LayoutItem::folder(uuid(10))}}};
    document.folders = {
        LayoutFolder{uuid(10), "Games", FolderRole::games, {FolderPage{uuid(11), {"g", "h"}}}}};

    // The raw string is broken off wherever an ID is spliced in. Because it is parsed before the
    // comparison, its line breaks and indentation have no effect on the result.
    const Json expected = base::parseJson(R"({
        "schemaVersion": 2,
        "revision": 3,
        "pages": [{"id": ")" + page1 + R"(", "items": [
            {"kind": "app", "appID": "a"},
            {"kind": "folder", "folderID": ")" +
                                          folder10 + R"("}]}],
        "folders": [{"id": ")" + folder10 +
                                          R"(", "name": "Games", "role": "games",
            "pages": [{"id": ")" + folderPage11 +
                                          R"(", "appIDs": ["g", "h"]}]}]
    })");
    EXPECT_EQ(toJson(document), expected);
}

TEST(LayoutDocumentJson, RoundTripsThroughItsStoredText) {
    LayoutDocument document = sampleDocument();
    // These are the two ends of the unsigned 64-bit range; the upper one fits neither a signed
    // 64-bit integer nor, exactly, a double.
    for (const std::uint64_t revision :
         {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()}) {
        document.revision = revision;
        // Goes through text and not just the tree, so number formatting and string escaping are
        // part of the round trip.
        const Json reread = base::parseJson(base::encodePrettyJson(toJson(document)));
        EXPECT_EQ(decodeLayoutDocument(reread), document);
    }
}

// There are two ways to text: encodeLayoutDocument, and toJson followed by encodePrettyJson. They
// must agree on every byte, so a change to key order, indentation or escaping in one needs the
// same change in the other.
TEST(LayoutDocumentJson, TheWrittenTextIsTheTreeFormByteForByte) {
    LayoutDocument document = sampleDocument();
    // Mixes a tab, quotes, a backslash and a bare control character, which JSON requires to be
    // escaped, with characters that take two and four bytes in UTF-8.
    document.folders[1].name = "Tab\there \"quoted\" back\\slash \x01 \u00C9mile \U0001F600";
    document.folders[1].pages = {FolderPage{uuid(21), {"c"}}};
    document.pages[1].items = {LayoutItem::folder(uuid(20))};
    for (const std::uint64_t revision :
         {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()}) {
        document.revision = revision;
        EXPECT_EQ(encodeLayoutDocument(document), base::encodePrettyJson(toJson(document)));
    }
    EXPECT_EQ(encodeLayoutDocument(LayoutDocument{}), base::encodePrettyJson(toJson({})));
}

TEST(LayoutDocumentJson, RefusesToWriteTextThatIsNotUtf8) {
    // Each string breaks UTF-8 differently: FF is never a valid byte; C3 opens a two-byte sequence
    // but is followed here by the dot of ".app"; ED A0 80 would be the surrogate U+D800; C0 AF is
    // an overlong slash; F4 90 80 80 would be U+110000, just past the last code point U+10FFFF.
    for (const std::string bad : {"\xFF", "\xC3", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"}) {
        LayoutDocument document = sampleDocument();
        document.pages[0].items[0] = LayoutItem::app("path:/Applications/" + bad + ".app");
        EXPECT_THROW(encodeLayoutDocument(document), base::JsonEncodeError) << bad.size();
    }
}

// Reading this number through a double would round it up to 2^64. The document also shows that
// schema version 1 is accepted and kept as 1, not raised to 2.
TEST(LayoutDocumentJson, DecodesTheLargestRevisionExactly) {
    const Json json = base::parseJson(
        R"({"schemaVersion": 1, "revision": 18446744073709551615, "pages": [], "folders": []})");
    const LayoutDocument document = decodeLayoutDocument(json);
    EXPECT_EQ(document.revision, 18446744073709551615ULL);
    EXPECT_EQ(document.schemaVersion, 1);
}

// Unknown keys are placed at every level: document, page, item, folder and folder page. The app ID
// of two spaces is not trimmed and counts as non-empty.
TEST(LayoutDocumentJson, IgnoresUnknownKeysAndKeepsBlankAppIDs) {
    const Json json = base::parseJson(R"({
        "schemaVersion": 2, "revision": 0, "extra": {"x": 1},
        "pages": [{"id": ")" + page1 + R"(", "title": "ignored",
                   "items": [{"kind": "app", "appID": "  ", "badge": 3}]}],
        "folders": [{"id": ")" + folder10 +
                                      R"(", "name": "N", "role": "user", "color": "red",
                     "pages": [{"id": ")" +
                                      folderPage11 + R"(", "appIDs": [], "note": null}]}]
    })");

    // Schema version and revision are left at their defaults, which must therefore equal the 2 and
    // 0 in the text above.
    LayoutDocument expected;
    expected.pages = {LayoutPage{uuid(1), {LayoutItem::app("  ")}}};
    expected.folders = {LayoutFolder{uuid(10), "N", FolderRole::user, {FolderPage{uuid(11), {}}}}};
    EXPECT_EQ(decodeLayoutDocument(json), expected);
}

// One rejected document and the error it must produce. Cases that leave out the description have
// only kind and key checked.
struct DecodeFailure {
    // Also becomes the test name suffix, so it must be unique within its suite and free of spaces
    // and punctuation.
    const char* name;
    std::string json; // a whole document
    Kind kind;
    std::string key;
    std::optional<std::string> description = std::nullopt;

    // GoogleTest finds this by argument-dependent lookup and prints the short name for a parameter
    // in place of a dump of the struct.
    friend void PrintTo(const DecodeFailure& c, std::ostream* out) { *out << c.name; }
};

// A document whose only main page holds `item`.
std::string documentWithItem(const std::string& item) {
    // The item text is pasted in unchanged, so it must be a complete JSON value; the rest of the
    // document is valid, which leaves the item as the only cause of failure.
    return R"({"schemaVersion": 2, "revision": 0, "folders": [],
               "pages": [{"id": ")" +
           page1 + R"(", "items": [)" + item + "]}]}";
}

// A document whose only folder is `folder`.
std::string documentWithFolder(const std::string& folder) {
    return R"({"schemaVersion": 2, "revision": 0, "pages": [], "folders": [)" + folder + "]}";
}

class LayoutDecodeFailure : public ::testing::TestWithParam<DecodeFailure> {};

TEST_P(LayoutDecodeFailure, RejectsTheDocument) {
    // Parsing happens outside the guarded call, so each case must be well-formed JSON that fails
    // only in the decoder.
    const Json json = base::parseJson(GetParam().json);
    const auto error = thrownDecodeError([&] { (void)decodeLayoutDocument(json); });
    // Must be an ASSERT, since the lines below dereference the result.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), GetParam().kind);
    EXPECT_EQ(error->key(), GetParam().key);
    if (GetParam().description) {
        EXPECT_EQ(error->description(), *GetParam().description);
    }
}

// A key and value without braces, to be spliced into an item object. It is built from folder10,
// which is initialised earlier because it is defined above in the same file.
const std::string folderRef = R"("folderID": ")" + folder10 + R"(")";

// Several cases hold two faults to fix the order of checks. An app with an empty appID and a
// folderID reports appID; a folder with an appID but no folderID reports the missing folderID. A
// forbidden key counts as carried even when its value is null, while a required appID that is null
// is a type mismatch and not a missing key.
INSTANTIATE_TEST_SUITE_P(
    Items, LayoutDecodeFailure,
    ::testing::Values(
        DecodeFailure{"AppCarryingFolderID",
                      documentWithItem(R"({"kind": "app", "appID": "a", )" + folderRef + "}"),
                      Kind::dataCorrupted, "folderID", "kind=app must not carry folderID"},
        DecodeFailure{"AppCarryingNullFolderID",
                      documentWithItem(R"({"kind": "app", "appID": "a", "folderID": null})"),
                      Kind::dataCorrupted, "folderID", "kind=app must not carry folderID"},
        DecodeFailure{"EmptyAppIDCheckedBeforeFolderID",
                      documentWithItem(R"({"kind": "app", "appID": "", )" + folderRef + "}"),
                      Kind::dataCorrupted, "appID", "appID must be non-empty"},
        DecodeFailure{"FolderCarryingAppID",
                      documentWithItem(R"({"kind": "folder", "appID": "a", )" + folderRef + "}"),
                      Kind::dataCorrupted, "appID", "kind=folder must not carry appID"},
        DecodeFailure{"FolderCarryingNullAppID",
                      documentWithItem(R"({"kind": "folder", "appID": null, )" + folderRef + "}"),
                      Kind::dataCorrupted, "appID", "kind=folder must not carry appID"},
        DecodeFailure{"FolderIDReadBeforeAppIDCheck",
                      documentWithItem(R"({"kind": "folder", "appID": "a"})"), Kind::keyNotFound,
                      "folderID"},
        DecodeFailure{"MalformedFolderID",
                      documentWithItem(R"({"kind": "folder", "folderID": "not-a-uuid"})"),
                      Kind::dataCorrupted, "folderID"},
        DecodeFailure{"CapitalisedKind", documentWithItem(R"({"kind": "App", "appID": "a"})"),
                      Kind::dataCorrupted, "kind"},
        DecodeFailure{"MissingKind", documentWithItem(R"({"appID": "a"})"), Kind::keyNotFound,
                      "kind"},
        DecodeFailure{"MissingAppID", documentWithItem(R"({"kind": "app"})"), Kind::keyNotFound,
                      "appID"},
        DecodeFailure{"NullAppID", documentWithItem(R"({"kind": "app", "appID": null})"),
                      Kind::typeMismatch, "appID"}),
    [](const ::testing::TestParamInfo<DecodeFailure>& info) { return info.param.name; });

// The number cases separate type from range: -1 is an integer that an unsigned revision cannot
// hold, so it is corrupt data, while 1.5 is a type mismatch. So is 2.0, although its value is
// whole, because the written form decides. Enum text is case-sensitive, so "Games" is rejected
// where "games" is valid.
INSTANTIATE_TEST_SUITE_P(
    Documents, LayoutDecodeFailure,
    ::testing::Values(
        DecodeFailure{"MissingFolders", R"({"schemaVersion": 2, "revision": 0, "pages": []})",
                      Kind::keyNotFound, "folders"},
        DecodeFailure{"MissingPages", R"({"schemaVersion": 2, "revision": 0, "folders": []})",
                      Kind::keyNotFound, "pages"},
        DecodeFailure{"MissingRevision", R"({"schemaVersion": 2, "pages": [], "folders": []})",
                      Kind::keyNotFound, "revision"},
        DecodeFailure{"MissingSchemaVersion", R"({"revision": 0, "pages": [], "folders": []})",
                      Kind::keyNotFound, "schemaVersion"},
        DecodeFailure{"NegativeRevision",
                      R"({"schemaVersion": 2, "revision": -1, "pages": [], "folders": []})",
                      Kind::dataCorrupted, "revision"},
        DecodeFailure{"FractionalRevision",
                      R"({"schemaVersion": 2, "revision": 1.5, "pages": [], "folders": []})",
                      Kind::typeMismatch, "revision"},
        DecodeFailure{"FloatSchemaVersion",
                      R"({"schemaVersion": 2.0, "revision": 0, "pages": [], "folders": []})",
                      Kind::typeMismatch, "schemaVersion"},
        DecodeFailure{"TextSchemaVersion",
                      R"({"schemaVersion": "2", "revision": 0, "pages": [], "folders": []})",
                      Kind::typeMismatch, "schemaVersion"},
        DecodeFailure{"PageWithoutItems",
                      R"({"schemaVersion": 2, "revision": 0, "folders": [],
                          "pages": [{"id": ")" +
                          page1 + R"("}]})",
                      Kind::keyNotFound, "items"},
        DecodeFailure{"CapitalisedRole",
                      documentWithFolder(R"({"id": ")" + folder10 +
                                         R"(", "name": "G", "role": "Games", "pages": []})"),
                      Kind::dataCorrupted, "role"},
        DecodeFailure{
            "FolderWithoutName",
            documentWithFolder(R"({"id": ")" + folder10 + R"(", "role": "user", "pages": []})"),
            Kind::keyNotFound, "name"},
        DecodeFailure{"NumberAmongMembers",
                      documentWithFolder(R"({"id": ")" + folder10 +
                                         R"(", "name": "G", "role": "user", "pages": [{"id": ")" +
                                         folderPage11 + R"(", "appIDs": ["a", 7]}]})"),
                      Kind::typeMismatch, ""}),
    [](const ::testing::TestParamInfo<DecodeFailure>& info) { return info.param.name; });

} // namespace
} // namespace velmora::core
