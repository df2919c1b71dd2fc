/*
 * Checks that control characters and Unicode line breaks turn into visible escapes while other
 * text, including ill-formed UTF-8, passes through unchanged.
 */
#include "diagnostics/ControlCharacterEscaping.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::diagnostics {
namespace {

TEST(ControlCharacterEscapingTest, ControlCharactersBecomeEscapesAndNothingElseChanges) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The explicit length 5 keeps the embedded NUL, where a plain literal would end. Existing
    // backslashes are not doubled, so the escaped text cannot be turned back unambiguously.
    const Case cases[] = {
        {"opened Mail.app pid=42", "opened Mail.app pid=42"},
        {"name=Evil\n2026-12-25T20:05:09.123Z [error] forged",
         "name=Evil\\n2026-12-25T20:05:09.123Z [error] forged"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"esc\x1B[2J del\x7F", "esc\\x1B[2J del\\x7F"},
        {"next\u0085line \u2028 \u2029", "next\\u0085line \\u2028 \\u2029"},
        {"caf\u00E9 \u00A0 \u20AC \u2027", "caf\u00E9 \u00A0 \u20AC \u2027"},
        {"back\\slash", "back\\slash"},
        {"bad \xC2 \xE2\x80", "bad \xC2 \xE2\x80"}, // ill-formed bytes stay as they are
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeControlCharacters(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace velmora::diagnostics
