/*
 * Checks the 16-byte identifier type from three sides: its random source, its text form and its
 * hash. Text and parsing are tested as a pair, since a value written by text must parse back to an
 * equal value. The hash test relies on that round trip to get two equal objects built in different
 * ways.
 */
#include "base/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace velmora::base {
namespace {

TEST(UuidTest, RandomIsVersionFourWithTheStandardVariant) {
    std::set<Uuid> seen;
    for (int i = 0; i < 64; ++i) {
        const Uuid uuid = Uuid::random();
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 0b10);
        // Index 14 is the first digit of the third group: 8 digits, a hyphen, 4 digits and a
        // hyphen come before it. That digit is the high half of byte 6, tested above.
        EXPECT_EQ(uuid.text()[14], '4');
        EXPECT_NE(uuid, Uuid());
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(UuidTest, TextIsCanonicalUpperCaseAndParsesBack) {
    const Uuid uuid({0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A, 0x93, 0xFC, 0x0C, 0x24, 0x7A,
                     0x3E, 0x6E, 0x5F});
    EXPECT_EQ(uuid.text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), uuid);
    EXPECT_EQ(Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), uuid);
    EXPECT_EQ(Uuid::parse("e621E1F8-c36C-495a-93FC-0c247A3E6e5F"), uuid);
    EXPECT_EQ(Uuid().text(), "00000000-0000-0000-0000-000000000000");

    const Uuid random = Uuid::random();
    EXPECT_EQ(Uuid::parse(random.text()), random);
}

TEST(UuidTest, ParseRejectsAnythingButExactly8_4_4_4_12HexDigits) {
    for (const char* text : {
             "",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",   // one digit short
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", // one digit long
             "E621E1F8C36C495A93FC0C247A3E6E5F",      // no hyphens
             "E621E1F-8C36C-495A-93FC-0C247A3E6E5F",  // hyphen moved
             "E621E1F8-C36C-495A-93FC+0C247A3E6E5F",  // another separator
             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",  // not hex
             "{621E1F8-C36C-495A-93FC-0C247A3E6E5}",  // braces
             " 621E1F8-C36C-495A-93FC-0C247A3E6E5F",  // blank
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5\n", // line break
             "E621E1F8--36C-495A-93FC-0C247A3E6E5F",  // doubled hyphen
         }) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
    // The explicit length keeps the trailing NUL in the view, so the input has the right 36
    // characters and must be refused for its last one alone.
    EXPECT_FALSE(Uuid::parse(std::string_view("E621E1F8-C36C-495A-93FC-0C247A3E6E5\0", 36)));
}

TEST(UuidTest, HashAgreesWithEquality) {
    const Uuid uuid = Uuid::random();
    const Uuid copy = *Uuid::parse(uuid.text());
    EXPECT_EQ(std::hash<Uuid>{}(uuid), std::hash<Uuid>{}(copy));

    // Identifiers that differ in one byte only still spread over the table.
    std::unordered_set<std::size_t> hashes;
    // Sixteen inputs hold the same byte value at different positions. A hash that merely added or
    // xored the bytes would give one result for all of them and fail.
    for (std::size_t byte = 0; byte < 16; ++byte) {
        std::array<std::uint8_t, 16> bytes{};
        bytes[byte] = 1;
        hashes.insert(std::hash<Uuid>{}(Uuid(bytes)));
    }
    EXPECT_EQ(hashes.size(), 16u);
}

} // namespace
} // namespace velmora::base
