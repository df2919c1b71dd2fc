/*
 * Checks the path from JSON text to typed values and back: parseJson builds a document, the
 * require, optional and expect readers take values out of it, and encodePrettyJson writes it
 * again. Failures are told apart by the kind of a JsonDecodeError, which decodeErrorOf turns into
 * a comparable value. Malformed text is a syntax error, a value of the wrong JSON type is a
 * mismatch, and a value of the right type with unusable content is corrupted data.
 */
#include "base/Json.h"

#include "FixtureFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace velmora::base {
namespace {

using Kind = JsonDecodeError::Kind;

// The kind of the JsonDecodeError that `call` throws; nothing when it returns normally.
std::optional<Kind> decodeErrorOf(const std::function<void()>& call) {
    // Only JsonDecodeError is caught. Another exception, such as one of the JSON library's own,
    // leaves this function and fails the test instead of passing for a decode error.
    try {
        call();
    } catch (const JsonDecodeError& error) {
        return error.kind();
    }
    return std::nullopt;
}

TEST(JsonTest, ParseRejectsMalformedInputAsSyntax) {
    // The last entry states its length of 9 because its literal holds a NUL byte, which would
    // otherwise end the view after the five characters up to the colon.
    for (const std::string_view bytes : {
             std::string_view(""),
             std::string_view("{"),
             std::string_view("{\"a\": 1} trailing"),
             std::string_view("{\"a\": 1,}"),
             std::string_view("{\"a\": \"\xC3\"}"), // a cut UTF-8 sequence
             std::string_view("{\"a\": 1} // comment"),
             std::string_view("{\"a\":\0 1}", 9),
         }) {
        EXPECT_EQ(decodeErrorOf([&] { parseJson(bytes); }), Kind::syntax) << bytes;
    }
    try {
        parseJson("{\"a\": }");
        FAIL();
    } catch (const JsonDecodeError& error) {
        // A syntax error belongs to no key, so the key is empty while the description still has
        // text.
        EXPECT_EQ(error.key(), "");
        EXPECT_FALSE(error.description().empty());
    }
}

TEST(JsonTest, ANumberNoDoubleHoldsIsADecodeError) {
    // The JSON library reports these as out of range, not as a parse error.
    for (const std::string& bytes : {std::string("1e999"), std::string("-1e400"),
                                     fixtures::bytesOf("layout-number-overflow.json")}) {
        // The text is well-formed JSON, hence not a syntax error, but 1e999 lies beyond the
        // largest double, about 1.8e308.
        EXPECT_EQ(decodeErrorOf([&] { parseJson(bytes); }), Kind::dataCorrupted) << bytes;
    }
}

TEST(JsonTest, ParseKeepsExact64BitIntegers) {
    // A double has 53 bits of precision, so a detour through one would round 18446744073709551615
    // up to 2^64, which no 64-bit integer holds.
    const Json value = parseJson(R"({"big": 18446744073709551615, "small": -9223372036854775808})");
    EXPECT_EQ(requireUInt64(value, "big"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(requireInt64(value, "small"), std::numeric_limits<std::int64_t>::min());
}

TEST(JsonTest, PrettyEncodingSortsKeysIndentsByTwoAndRoundTrips) {
    const Json value = parseJson(R"({"b": [1, {"d": true, "c": null}], "a": "x\ny", "é": 2.5})");
    const Bytes bytes = encodePrettyJson(value);
    // Keys are sorted at both depths, with "é" after "b" as its UTF-8 bytes are above ASCII. The
    // text ends at the brace, without a newline.
    EXPECT_EQ(bytes, "{\n"
                     "  \"a\": \"x\\ny\",\n"
                     "  \"b\": [\n"
                     "    1,\n"
                     "    {\n"
                     "      \"c\": null,\n"
                     "      \"d\": true\n"
                     "    }\n"
                     "  ],\n"
                     "  \"é\": 2.5\n"
                     "}");
    EXPECT_EQ(parseJson(bytes), value);
}

TEST(JsonTest, PrettyEncodingReplacesInvalidUtf8InsteadOfThrowing) {
    const Json value = {{"name", std::string("bad \xFF byte")}};
    Bytes bytes;
    ASSERT_NO_THROW(bytes = encodePrettyJson(value));
    // The byte FF occurs nowhere in valid UTF-8. It comes back as U+FFFD, whose encoding is EF BF
    // BD, and the rest of the string is kept.
    EXPECT_EQ(requireString(parseJson(bytes), "name"), "bad \xEF\xBF\xBD byte");
}

TEST(JsonTest, IntegerReadersAreStrict) {
    struct Case {
        const char* json;
        std::optional<Kind> asInt64;
        std::optional<Kind> asUInt64;
    };
    // An empty optional stands for a reader that returns normally.
    const std::optional<Kind> ok;
    // A whole number outside the range of the target type is corrupted data: 9223372036854775808
    // is 2^63, one past the signed maximum but fine as unsigned. A number written with a fraction
    // or an exponent is a type mismatch even when its value is whole, as with 2.0 and 1e3.
    const Case cases[] = {
        {"5", ok, ok},
        {"0", ok, ok},
        {"-1", ok, Kind::dataCorrupted},
        {"9223372036854775807", ok, ok},
        {"9223372036854775808", Kind::dataCorrupted, ok},
        {"2.7", Kind::typeMismatch, Kind::typeMismatch},
        {"2.0", Kind::typeMismatch, Kind::typeMismatch},
        {"1e3", Kind::typeMismatch, Kind::typeMismatch},
        {"-0.0", Kind::typeMismatch, Kind::typeMismatch},
        {"true", Kind::typeMismatch, Kind::typeMismatch},
        {"\"5\"", Kind::typeMismatch, Kind::typeMismatch},
        {"null", Kind::typeMismatch, Kind::typeMismatch},
        {"[5]", Kind::typeMismatch, Kind::typeMismatch},
    };
    for (const Case& c : cases) {
        // The case text goes in as it is, so 2.7 becomes {"n": 2.7}, and only the case that brings
        // its own quotes becomes a string.
        const Json object = parseJson(std::string(R"({"n": )") + c.json + "}");
        EXPECT_EQ(decodeErrorOf([&] { requireInt64(object, "n"); }), c.asInt64) << c.json;
        EXPECT_EQ(decodeErrorOf([&] { requireUInt64(object, "n"); }), c.asUInt64) << c.json;
    }
    EXPECT_EQ(requireInt64(parseJson(R"({"n": -42})"), "n"), -42);
    EXPECT_EQ(requireUInt64(parseJson(R"({"n": 42})"), "n"), 42u);
}

TEST(JsonTest, IntegerReadersAcceptValuesBuiltInCode) {
    // A document assembled in memory holds signed integers even for non-negative values.
    const Json object = {{"n", std::int64_t{7}}, {"m", std::int64_t{-7}}, {"u", 7u}};
    EXPECT_EQ(requireUInt64(object, "n"), 7u);
    EXPECT_EQ(requireInt64(object, "u"), 7);
    // The sign is what fails here, not the signed storage: 7 stored the same way was accepted
    // above.
    EXPECT_EQ(decodeErrorOf([&] { requireUInt64(object, "m"); }), Kind::dataCorrupted);
}

TEST(JsonTest, ReadersReportTheKeyAndKindOfEachFailure) {
    const Json object = parseJson(R"({"s": "text", "b": false, "o": {}, "a": [], "n": 1,
                                      "nul": null, "u": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                                      "badU": "E621E1F8C36C495A93FC0C247A3E6E5F"})");
    EXPECT_EQ(requireString(object, "s"), "text");
    EXPECT_FALSE(requireBool(object, "b"));
    EXPECT_TRUE(requireObject(object, "o").is_object());
    EXPECT_TRUE(requireArray(object, "a").is_array());
    EXPECT_EQ(requireUuid(object, "u").text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    // A null value is present but of the wrong type, so only the absent key gives keyNotFound.
    // "badU" is a string, so its type passes, and its missing hyphens make it corrupted data.
    const std::pair<std::function<void()>, Kind> failures[] = {
        {[&] { requireString(object, "missing"); }, Kind::keyNotFound},
        {[&] { requireString(object, "n"); }, Kind::typeMismatch},
        {[&] { requireString(object, "nul"); }, Kind::typeMismatch},
        {[&] { requireBool(object, "n"); }, Kind::typeMismatch},
        {[&] { requireObject(object, "a"); }, Kind::typeMismatch},
        {[&] { requireArray(object, "o"); }, Kind::typeMismatch},
        {[&] { requireUuid(object, "n"); }, Kind::typeMismatch},
        {[&] { requireUuid(object, "badU"); }, Kind::dataCorrupted},
        {[&] { optionalString(object, "b"); }, Kind::typeMismatch},
    };
    for (const auto& [call, kind] : failures) {
        EXPECT_EQ(decodeErrorOf(call), kind);
    }

    try {
        requireBool(object, "s");
        FAIL();
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.key(), "s");
        EXPECT_STREQ(error.what(), "key \"s\": expected a Boolean, found a string");
    }
    try {
        requireUInt64(parseJson(R"({"revision": -1})"), "revision");
        FAIL();
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.key(), "revision");
        // Only the offending value is looked for, so the rest of the wording may change, unlike
        // the message compared in full above.
        EXPECT_NE(std::string(error.what()).find("-1"), std::string::npos) << error.what();
    }
}

TEST(JsonTest, ReadersRequireAnObjectToReadFrom) {
    for (const Json& notObject : {Json::array(), Json(3), Json(nullptr), Json("x")}) {
        // Even hasKey throws here. Answering false would make a document of the wrong type look
        // like an object that lacks the key.
        EXPECT_EQ(decodeErrorOf([&] { hasKey(notObject, "k"); }), Kind::typeMismatch);
        EXPECT_EQ(decodeErrorOf([&] { requireString(notObject, "k"); }), Kind::typeMismatch);
        EXPECT_EQ(decodeErrorOf([&] { optionalString(notObject, "k"); }), Kind::typeMismatch);
        EXPECT_EQ(decodeErrorOf([&] { expectObject(notObject); }), Kind::typeMismatch);
    }
}

TEST(JsonTest, OptionalAndPresenceReaders) {
    const Json object = parseJson(R"({"nul": null, "s": "x"})");
    EXPECT_TRUE(hasKey(object, "nul"));
    EXPECT_FALSE(hasKey(object, "absent"));
    // optionalString gives the same answer for null and for an absent key. A caller that must tell
    // them apart needs hasKey, which is true for null.
    EXPECT_EQ(optionalString(object, "nul"), std::nullopt);
    EXPECT_EQ(optionalString(object, "absent"), std::nullopt);
    EXPECT_EQ(optionalString(object, "s"), "x");

    // The expect readers take the value itself, not an object and a key.
    EXPECT_EQ(expectString(Json("v")), "v");
    EXPECT_EQ(decodeErrorOf([] { expectString(Json(1)); }), Kind::typeMismatch);
    EXPECT_EQ(decodeErrorOf([] { expectArray(Json::object()); }), Kind::typeMismatch);
    EXPECT_NO_THROW(expectArray(Json::array()));
}

} // namespace
} // namespace velmora::base
