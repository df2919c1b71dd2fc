#include "catalog/InfoDictionary.h"

#include "catalog/BundleFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

TEST(InfoDictionaryTest, RejectsBytesThatHoldNoDictionary) {
    for (const std::string bytes :
         {"", "not a property list", "bplist00\x01\x02",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>A</key>"}) {
        EXPECT_EQ(InfoDictionary::fromPropertyList(bytes), std::nullopt) << bytes;
    }
}

TEST(InfoDictionaryTest, ReadsTheTextFormOfStringsTables) {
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

TEST(InfoDictionaryTest, RejectsMalformedStringsTables) {
    for (const std::string bytes : {"\"A\" = \"unterminated;", "\"A\" = \"B\"", "\"A\" = ;",
                                    "/* open comment", "\"A\" = \"B\"; }", "\xFF\xFE\x41"}) {
        EXPECT_EQ(InfoDictionary::fromStringsTable(bytes), std::nullopt) << bytes;
    }
}

} // namespace
} // namespace velmora::catalog
