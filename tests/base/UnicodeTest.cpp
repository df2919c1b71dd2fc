#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace velmora::base::unicode {
namespace {

// "é" precomposed and decomposed.
constexpr std::string_view kComposed = "caf\u00E9";
constexpr std::string_view kDecomposed = "cafe\u0301";

TEST(UnicodeTest, NormalFormsConvertBothWays) {
    EXPECT_EQ(nfc(kDecomposed), kComposed);
    EXPECT_EQ(nfc(kComposed), kComposed);
    EXPECT_EQ(nfd(kComposed), kDecomposed);
    EXPECT_EQ(nfd(kDecomposed), kDecomposed);
    // Canonical reordering of marks and a Hangul syllable.
    EXPECT_EQ(nfc("a\u0323\u0302"), nfc("a\u0302\u0323"));
    EXPECT_EQ(nfd("\uD55C"), "\u1112\u1161\u11AB");
    EXPECT_EQ(nfc(""), "");
}

TEST(UnicodeTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::string_view broken("a\xFF"
                                  "b\xC3",
                                  4);
    EXPECT_EQ(nfc(broken), "a\uFFFDb\uFFFD");
    EXPECT_EQ(nfd(broken), "a\uFFFDb\uFFFD");
    // An encoded surrogate: each byte is ill-formed on its own.
    EXPECT_EQ(folded("\xED\xA0\x80X"), "\uFFFD\uFFFD\uFFFDx");
    EXPECT_EQ(graphemeCount(broken), 4u);
    EXPECT_EQ(trimmingWhitespaceAndNewlines(std::string_view(" \xFF ", 3)), "\uFFFD");
    EXPECT_EQ(compareCodePoints("\xFF", "\uFFFD"), 0);
    // Embedded NUL is a character like any other.
    EXPECT_EQ(nfc(std::string_view("a\0b", 3)), std::string_view("a\0b", 3));
}

TEST(UnicodeTest, FoldingIgnoresCaseAndDiacritics) {
    const struct {
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"Café", "cafe"},         {kDecomposed, "cafe"},    {"ÉCOLE", "ecole"},
        {"Straße", "strasse"},    {"STRASSE", "strasse"},   {"\u1E9E", "ss"}, // capital sharp s
        {"İstanbul", "istanbul"}, {"Ångström", "angstrom"}, {"ΣΊΣΥΦΟΣ", "σισυφοσ"},
        {"\u1FB3", "α"}, // alpha with iota subscript: the subscript is a mark
        {"ﬁle", "file"},          {"Zürich 2", "zurich 2"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folded(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(folded("Straße"), folded("STRASSE"));
    EXPECT_EQ(folded("Ωmega"), folded("\u2126MEGA")); // the ohm sign is canonically omega
}

TEST(UnicodeTest, FoldingForMatchingSpellsOutHangulSyllablesOnly) {
    EXPECT_EQ(foldedForMatching("한국"), "\u1112\u1161\u11AB\u1100\u116E\u11A8");
    EXPECT_TRUE(foldedForMatching("한국").starts_with(foldedForMatching("한구")));
    // The first and last syllables, and a syllable given as its letters.
    EXPECT_EQ(foldedForMatching("\uAC00\uD7A3"), "\u1100\u1161\u1112\u1175\u11C2");
    EXPECT_EQ(foldedForMatching("\u1112\u1161\u11AB"), foldedForMatching("한"));
    // Everything else folds as before, letters that a full decomposition would split included
    // (Tamil "ஔ", Sinhala "ො"), and so do the compatibility letters an input method shows alone.
    for (const std::string_view text : std::initializer_list<std::string_view>{
             "Café", "ÉCOLE", "Straße", "\u1E9E", "ΣΊΣΥΦΟΣ", "\u1FB3", "ﬁle", "\u0B94", "\u0DDC",
             "漢字", "かな", "\u314E", "", kDecomposed}) {
        EXPECT_EQ(foldedForMatching(text), folded(text)) << text;
    }
}

TEST(UnicodeTest, LowercasedKeepsMarksAndComposes) {
    EXPECT_EQ(lowercased("Com.Example.APP"), "com.example.app");
    EXPECT_EQ(lowercased("CAFE\u0301"), kComposed); // lowered and composed
    EXPECT_EQ(lowercased("\u1E9E"), "\u00DF");      // capital sharp s, not "ss"
    EXPECT_EQ(lowercased("\u0130"), "i\u0307");     // dotted capital I in the root locale
    EXPECT_EQ(lowercased(""), "");
}

TEST(UnicodeTest, GraphemeCountCountsUserPerceivedCharacters) {
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(graphemeCount("abc"), 3u);
    EXPECT_EQ(graphemeCount(kDecomposed), 4u);
    EXPECT_EQ(graphemeCount("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1u); // family
    EXPECT_EQ(graphemeCount("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"), 2u);   // two flags
    EXPECT_EQ(graphemeCount("\r\n"), 1u);
    EXPECT_EQ(graphemeCount("\u1112\u1161\u11AB"), 1u);
}

TEST(UnicodeTest, DroppingLastGraphemeRemovesAWholeCluster) {
    EXPECT_EQ(droppingLastGrapheme(""), "");
    EXPECT_EQ(droppingLastGrapheme("abc"), "ab");
    EXPECT_EQ(droppingLastGrapheme("cafe\u0301"), "caf"); // the mark goes with its letter
    EXPECT_EQ(droppingLastGrapheme("a\U0001F468\u200D\U0001F469\u200D\U0001F467"), "a");
    EXPECT_EQ(droppingLastGrapheme("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"),
              "\U0001F1E9\U0001F1EA");             // one flag of two
    EXPECT_EQ(droppingLastGrapheme("x\xE9"), "x"); // ill-formed UTF-8 counts as one character
}

TEST(UnicodeTest, CompareUsesCodePointOrderOfNfc) {
    EXPECT_EQ(compareCodePoints(kComposed, kDecomposed), 0);
    EXPECT_LT(compareCodePoints("B", "a"), 0); // not alphabetical: upper case sorts first
    EXPECT_GT(compareCodePoints("b", "a"), 0);
    EXPECT_LT(compareCodePoints("a", "ab"), 0);
    EXPECT_GT(compareCodePoints("ab", "a"), 0);
    // U+FF5E sorts before U+1F600 by code point, though UTF-16 order would say otherwise.
    EXPECT_LT(compareCodePoints("\uFF5E", "\U0001F600"), 0);
    EXPECT_LT(compareCodePoints("\uE000", "\U00010000"), 0);
    EXPECT_EQ(compareCodePoints("", ""), 0);
}

TEST(UnicodeTest, TrimmingRemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(trimmingWhitespaceAndNewlines(" \t\r\n My App \u00A0\u2028\u3000\u0085"), "My App");
    EXPECT_EQ(trimmingWhitespaceAndNewlines("a \u00A0 b"), "a \u00A0 b");
    EXPECT_EQ(trimmingWhitespaceAndNewlines("\u2029\u2009\u000B\u000C"), "");
    EXPECT_EQ(trimmingWhitespaceAndNewlines(""), "");
    // A zero-width space is not White_Space; decomposed text stays as given.
    EXPECT_EQ(trimmingWhitespaceAndNewlines("\u200Bx\u200B"), "\u200Bx\u200B");
    EXPECT_EQ(trimmingWhitespaceAndNewlines(std::string(" ") + std::string(kDecomposed)),
              kDecomposed);
}

TEST(UnicodeTest, WordCharactersAreThoseOfARegularExpressionsWordClass) {
    struct Case {
        std::string_view character;
        bool word;
    };
    const Case cases[] = {
        {"a", true},      {"Z", true},          {"7", true},       {"_", true},
        {"\u00E9", true}, {"\u0663", true},     {"\u0301", true},  {"\u203F", true},
        {"\u200D", true}, {"\U0001D400", true}, {"-", false},      {".", false},
        {" ", false},     {"\n", false},        {"\u20AC", false}, {"\u00B2", false},
        {"\xC3", false},  {"\xE2\x82", false},
    };
    for (const Case& c : cases) {
        const std::string text = "<" + std::string(c.character) + ">";
        EXPECT_EQ(isWordCharacterAt(text, 1), c.word) << text;
        EXPECT_EQ(isWordCharacterBefore(text, 1 + c.character.size()), c.word) << text;
        EXPECT_FALSE(isWordCharacterAt(text, 0));
    }
    EXPECT_FALSE(isWordCharacterAt("ab", 2));
    EXPECT_FALSE(isWordCharacterBefore("ab", 0));
    EXPECT_TRUE(isWordCharacterBefore("ab", 2));
}

} // namespace
} // namespace velmora::base::unicode
