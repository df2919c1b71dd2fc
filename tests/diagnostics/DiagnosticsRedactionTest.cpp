#include "diagnostics/DiagnosticsRedaction.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::diagnostics {
namespace {

std::string run(std::size_t count, char c) {
    return std::string(count, c);
}

const std::string kHex32 = "0123456789abcdefABCDEF0123456789";
const std::string kHead = run(20, 'h');
const std::string kTail = run(90, 't');

struct Case {
    std::string message;
    std::string expected;
};

void expectRedactions(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(DiagnosticsRedaction::apply(c.message), c.expected) << c.message;
    }
}

TEST(DiagnosticsRedactionTest, DeviceOrInstanceIdentifiersAreWordsOfExactly32Or64HexDigits) {
    expectRedactions({
        {"device=" + kHex32, "device=[device-or-instance]"},
        {"id " + kHex32 + kHex32 + " end", "id [device-or-instance] end"},
        {kHex32.substr(1), kHex32.substr(1)},           // 31 digits
        {kHex32 + "01234567", kHex32 + "01234567"},     // 40 digits
        {kHex32 + kHex32 + "0", kHex32 + kHex32 + "0"}, // 65 digits
        {"x" + kHex32, "x" + kHex32},                   // part of a longer word
        {kHex32 + "_", kHex32 + "_"},                   // the underscore is a word character
        {"\u00E9" + kHex32, "\u00E9" + kHex32},         // so is a letter beyond ASCII
        {"-" + kHex32 + "-", "-[device-or-instance]-"}, // the hyphen is not
        {kHex32 + "/" + kHex32, "[device-or-instance]/[device-or-instance]"},
        {"", ""},
    });
}

TEST(DiagnosticsRedactionTest, CredentialsAreAHeadOf16ADotAndATailOf80) {
    expectRedactions({
        {kHead + "." + kTail, "[credential]"},
        {"token=" + kHead + "." + kTail + " next", "token=[credential] next"},
        {run(15, 'h') + "." + kTail, run(15, 'h') + "." + kTail},
        {kHead + "." + run(79, 't'), kHead + "." + run(79, 't')},
        {run(16, '-') + "x." + kTail, run(16, '-') + "x." + kTail}, // no boundary before a '-'
        // The first word boundary inside the head's run starts the match.
        {"-" + kHead + "." + kTail, "-[credential]"},
        // The tail gives back characters until a word boundary follows it.
        {kHead + "." + run(85, 't') + "-- end", "[credential]-- end"},
        // Three dotted parts: the tail stops at the second dot.
        {kHead + "." + kTail + ".signature", "[credential].signature"},
        // A letter beyond ASCII right after the tail is a word character: no boundary there.
        {kHead + "." + kTail + "\u00E9", kHead + "." + kTail + "\u00E9"},
    });
}

TEST(DiagnosticsRedactionTest, CredentialsGoFirstAndLongInputIsScannedInOnePass) {
    // A credential whose head is 32 hex digits is one credential, not an identifier and a rest.
    EXPECT_EQ(DiagnosticsRedaction::apply(kHex32 + "." + kTail), "[credential]");
    EXPECT_EQ(DiagnosticsRedaction::redactDeviceOrInstanceIdentifiers(kHex32 + "." + kTail),
              "[device-or-instance]." + kTail);

    // A megabyte-long token, the input that makes a backtracking matcher recurse per
    // character, and a megabyte of hex digits that is no identifier.
    EXPECT_EQ(DiagnosticsRedaction::apply(run(1'000'000, 'a') + "." + run(1'000'000, 'b')),
              "[credential]");
    const std::string longHex = run(1'000'000, 'f');
    EXPECT_EQ(DiagnosticsRedaction::apply(longHex), longHex);
}

} // namespace
} // namespace velmora::diagnostics
