/*
 * Checks how InfoDictionary turns bytes into text entries, through fromPropertyList() for XML and
 * binary property lists and fromStringsTable() for strings tables. Good input must give the
 * expected text by key, and input that cannot be read must give nullopt rather than a partial
 * dictionary. Binary lists come from three sources: the shared fixtures, libplist itself, and
 * binaryOf(), which lays out the bytes by hand so that single fields can be broken. The broken
 * ones are small changes to a list that is first shown to be readable.
 */
#include "catalog/InfoDictionary.h"

#include "catalog/BundleFixture.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::catalog {
namespace {

using testing::binaryPropertyList;
using testing::xmlPropertyList;

TEST(InfoDictionaryTest, KeepsTheTextEntriesOfXmlAndBinaryPropertyLists) {
    const testing::Entries entries{
        {"CFBundleIdentifier", "com.example.café"}, {"CFBundleName", "Café"}, {"Empty", ""}};
    for (const auto& bytes : {xmlPropertyList(entries), binaryPropertyList(entries)}) {
        const auto dictionary = InfoDictionary::fromPropertyList(bytes);
        ASSERT_TRUE(dictionary);
        EXPECT_EQ(dictionary->text("CFBundleIdentifier"), "com.example.café");
        EXPECT_EQ(dictionary->text("CFBundleName"), "Café");
        EXPECT_EQ(dictionary->text("Empty"), std::nullopt); // empty text counts as absent
        EXPECT_EQ(dictionary->text("Missing"), std::nullopt);
    }
}

// A value of another type does not spoil the list. It is left out, so of the four keys only the
// icon's string counts towards size().
TEST(InfoDictionaryTest, ValuesOfOtherTypesReadAsAbsent) {
    const auto dictionary =
        InfoDictionary::fromPropertyList("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                         "<key>CFBundleName</key><array><string>A</string></array>"
                                         "<key>LSRequiresIPhoneOS</key><true/>"
                                         "<key>CFBundleVersion</key><integer>3</integer>"
                                         "<key>CFBundleIconFile</key><string>Icon</string>"
                                         "</dict></plist>");
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->size(), 1u);
    EXPECT_EQ(dictionary->text("CFBundleName"), std::nullopt);
    EXPECT_EQ(dictionary->text("CFBundleIconFile"), "Icon");
}

// Covers text that is no list at all, a binary header with nothing usable behind it, a valid list
// whose top is an array, and XML that ends inside the dictionary.
TEST(InfoDictionaryTest, RejectsBytesThatHoldNoDictionary) {
    for (const std::string bytes :
         {"", "not a property list", "bplist00\x01\x02",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>A</key>"}) {
        EXPECT_EQ(InfoDictionary::fromPropertyList(bytes), std::nullopt) << bytes;
    }
}

// A binary property list of `objects` (each one encoded; the first is the top) with two-byte
// offsets and one-byte references.
std::string binaryOf(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const std::size_t table = out.size();
    for (const std::size_t offset : offsets) {
        out += static_cast<char>(offset >> 8);
        out += static_cast<char>(offset & 0xFF);
    }
    // Eight bytes, the highest first, as the three counters of the trailer need.
    const auto bigEndian = [&out](std::uint64_t value) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    // Six unused bytes, then the offset size of 2 and the reference size of 1. The order matters:
    // the number of objects, the index of the top object and the position of the table follow.
    out += std::string(6, '\0') + "\x02\x01";
    bigEndian(objects.size());
    bigEndian(0);
    bigEndian(table);
    return out;
}

TEST(InfoDictionaryTest, ReadsWhatARealBinaryInfoPlistHolds) {
    // The dictionary takes over each node set in it, so one plist_free() on the root releases the
    // whole tree.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string("com.example.rich"));
    // Longer than 14 characters, so its length no longer fits in the marker byte, and not plain
    // ASCII, so it is stored as UTF-16.
    plist_dict_set_item(root, "CFBundleName", plist_new_string("Überall und nirgends, länger"));
    plist_dict_set_item(root, "CFBundleSignature", plist_new_string("com.example.rich")); // shared
    plist_dict_set_item(root, "LSRequiresNativeExecution", plist_new_bool(1));
    plist_dict_set_item(root, "LSMinimumSystemVersion", plist_new_uint(0x1234567890ULL));
    plist_dict_set_item(root, "Negative", plist_new_uint(static_cast<std::uint64_t>(-5)));
    plist_dict_set_item(root, "Scale", plist_new_real(1.5));
    plist_dict_set_item(root, "Built", plist_new_date(700000000, 250));
    plist_dict_set_item(root, "Blob", plist_new_data("\0\1\2", 3));
    plist_dict_set_item(root, "Archive", plist_new_uid(7));
    plist_t types = plist_new_array();
    // Twenty entries, again more than the 14 that a marker byte can count by itself.
    for (int i = 0; i < 20; ++i) {
        plist_t type = plist_new_dict();
        plist_dict_set_item(type, "CFBundleTypeRole", plist_new_string("Viewer"));
        plist_t extensions = plist_new_array();
        plist_array_append_item(extensions, plist_new_string("txt"));
        plist_dict_set_item(type, "CFBundleTypeExtensions", extensions);
        plist_array_append_item(types, type);
    }
    plist_dict_set_item(root, "CFBundleDocumentTypes", types);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // Copied with its length, because the bytes contain NULs, and copied before libplist's buffer
    // is freed.
    const std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);

    const auto dictionary = InfoDictionary::fromPropertyList(binary);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->text("CFBundleIdentifier"), "com.example.rich");
    EXPECT_EQ(dictionary->text("CFBundleName"), "Überall und nirgends, länger");
    // The identifier, the name and the signature are the only strings at the top level. Numbers,
    // dates, data and the strings nested in the document types are not counted.
    EXPECT_EQ(dictionary->size(), 3u);
}

// Both readers are tried, since a strings table may also be a binary property list and must not
// become a way around the check.
TEST(InfoDictionaryTest, RefusesTheBinaryListWithANulInAKeyWhereverItIsRead) {
    const std::string bytes = testing::fixture("info-plist-nul-key.bplist");
    EXPECT_EQ(InfoDictionary::fromPropertyList(bytes), std::nullopt);
    EXPECT_EQ(InfoDictionary::fromStringsTable(bytes), std::nullopt);
}

TEST(InfoDictionaryTest, RefusesBinaryListsThatLibplistCannotBeGivenSafely) {
    using namespace std::string_literals;
    // 0xD1 is a dictionary with one pair, followed by the reference to its key and the one to its
    // value. 0x51 starts a text of one character.
    const std::string top = "\xD1\x01\x02"; // {object 1: object 2}
    // Shows that the unbroken list is readable, so that the refusals below are due to the changes
    // and not to binaryOf().
    ASSERT_EQ(InfoDictionary::fromPropertyList(binaryOf({top, "\x51k", "\x51v"}))->text("k"), "v");

    // Arrays of two references to the next one, forty deep: 2^40 objects once expanded.
    std::vector<std::string> doubling = {top, "\x51k"};
    // Level 0 is object 2 and refers twice to object 3. Level 39 is object 41 and refers twice to
    // object 42, the text added after the loop. The file stays tiny, as only the expansion is
    // huge.
    for (int level = 0; level < 40; ++level) {
        doubling.push_back("\xA2"s + static_cast<char>(3 + level) + static_cast<char>(3 + level));
    }
    doubling.push_back("\x51x");

    // Header, dictionary, key and value take 8 + 3 + 2 + 2 = 15 bytes, so the table starts at 15.
    // The next byte is the low half of the first offset, which changes from 8 to 15 and so points
    // at the table itself.
    const std::size_t table = 8 + 3 + 2 + 2;
    std::string pastTheObjects = binaryOf({top, "\x51k", "\x51v"});
    pastTheObjects[table + 1] = static_cast<char>(table); // the top object in the offset table
    std::string topOutOfRange = binaryOf({top, "\x51k", "\x51v"});
    // The last eight bytes hold the table position, so the ninth from the end is the low byte of
    // the top object's index. With three objects, 0 to 2 are valid and 3 is just past them.
    topOutOfRange[topOutOfRange.size() - 9] = 3;
    std::string noOffsetSize = binaryOf({top, "\x51k", "\x51v"});
    // The trailer starts 32 bytes before the end and its seventh byte is the offset size.
    noOffsetSize[noOffsetSize.size() - 26] = 0;
    // The whole list has 15 + 6 + 32 = 53 bytes, so the cut at 40 falls inside the trailer.
    const std::string shortened = binaryOf({top, "\x51k", "\x51v"}).substr(0, 40);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"a NUL in a text key", binaryOf({top, "\x52k\0"s, "\x51v"})},
        {"a NUL in a UTF-16 value", binaryOf({top, "\x51k", "\x62\0v\0\0"s})},
        {"a dictionary holding itself", binaryOf({"\xD1\x01\x00"s, "\x51k"})},
        {"a reference past the last object", binaryOf({"\xD1\x01\x09", "\x51k"})},
        {"a text longer than the file", binaryOf({top, "\x51k", "\x5Av"})},
        {"a key that is no text", binaryOf({top, "\x10\x07", "\x51v"})},
        {"an unknown object kind", binaryOf({top, "\x51k", "\x70"})},
        {"shared objects expanding without bound", binaryOf(doubling)},
        {"an offset past the objects", pastTheObjects},
        {"a top object out of range", topOutOfRange},
        {"offsets of no size", noOffsetSize},
        {"a cut trailer", shortened},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InfoDictionary::fromPropertyList(c.bytes), std::nullopt) << c.what;
    }
}

TEST(InfoDictionaryTest, ReadsTheTextFormOfStringsTables) {
    // After C++ has removed its own escapes, the table holds \U with four hex digits. D83D and
    // DE00 are a surrogate pair that must be joined into U+1F600, the four UTF-8 bytes expected
    // below. A key without a value stands for itself.
    const std::string text = "/* comment */\n"
                             "\"CFBundleDisplayName\" = \"Ma \\\"belle\\\" app\";\n"
                             "// line comment\n"
                             "CFBundleName = Plain_Name-1.0;\n"
                             "\"Escapes\" = \"a\\nb\\t\\\\\\U00e9\\UD83D\\UDE00\";\n"
                             "\"SelfNamed\";\n";
    const auto dictionary = InfoDictionary::fromStringsTable(text);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->text("CFBundleDisplayName"), "Ma \"belle\" app");
    EXPECT_EQ(dictionary->text("CFBundleName"), "Plain_Name-1.0");
    EXPECT_EQ(dictionary->text("Escapes"), "a\nb\t\\é\xF0\x9F\x98\x80");
    EXPECT_EQ(dictionary->text("SelfNamed"), "SelfNamed");
    EXPECT_EQ(InfoDictionary::fromStringsTable("{ \"A\" = \"B\"; }")->text("A"), "B");
}

TEST(InfoDictionaryTest, ReadsStringsTablesInUtf16AndAsPropertyLists) {
    const std::u16string source = u"\"CFBundleName\" = \"Überall\";";
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    // Writes each unit in both byte orders behind the matching mark: "A" (0x0041) becomes 41 00 in
    // the first text and 00 41 in the second.
    for (const char16_t unit : source) {
        little += static_cast<char>(unit & 0xFF);
        little += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit & 0xFF);
    }
    const std::string withUtf8Mark = "\xEF\xBB\xBF\"CFBundleName\" = \"Überall\";";
    for (const auto& bytes :
         {little, big, withUtf8Mark, binaryPropertyList({{"CFBundleName", "Überall"}})}) {
        const auto dictionary = InfoDictionary::fromStringsTable(bytes);
        ASSERT_TRUE(dictionary);
        EXPECT_EQ(dictionary->text("CFBundleName"), "Überall");
    }
}

// A missing final semicolon, a missing value, a stray brace, an open quote or comment, and half a
// UTF-16 unit must each make the whole table fail, even where an earlier entry was complete.
TEST(InfoDictionaryTest, RejectsMalformedStringsTables) {
    for (const std::string bytes : {"\"A\" = \"unterminated;", "\"A\" = \"B\"", "\"A\" = ;",
                                    "/* open comment", "\"A\" = \"B\"; }", "\xFF\xFE\x41"}) {
        EXPECT_EQ(InfoDictionary::fromStringsTable(bytes), std::nullopt) << bytes;
    }
}

} // namespace
} // namespace velmora::catalog
