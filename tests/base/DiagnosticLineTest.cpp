/*
 * Pins the text of a log line: an event word, then key=value fields in the order they were added,
 * each after one blank. Calls chain on the builder and text() gives the result. Line breaks become
 * blanks wherever they come in, so one event stays on one line.
 */
#include "base/DiagnosticLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace velmora::base {
namespace {

TEST(DiagnosticLineTest, BuildsAnEventWordWithKeyValueFields) {
    EXPECT_EQ(DiagnosticLine("catalogQueued")
                  .add("incomingGeneration", 5)
                  .add("error", "storageFailure")
                  .text(),
              "catalogQueued incomingGeneration=5 error=storageFailure");
    // Without fields there is no trailing blank.
    EXPECT_EQ(DiagnosticLine("idle").text(), "idle");
}

TEST(DiagnosticLineTest, WritesEachValueTypeInItsPlainForm) {
    const std::string owned = "owned text";
    // The literal case guards the overloads: C++ prefers turning a char pointer into bool over
    // building a string_view, so a missing overload could print "true" for "x". The 64-bit limits
    // show that signed and unsigned values keep their full range.
    const std::string text = DiagnosticLine("e")
                                 .add("literal", "x")
                                 .add("string", owned)
                                 .add("view", std::string_view("a b"))
                                 .add("empty", "")
                                 .add("on", true)
                                 .add("off", false)
                                 .add("negative", -3)
                                 .add("min", std::numeric_limits<std::int64_t>::min())
                                 .add("max", std::numeric_limits<std::uint64_t>::max())
                                 .add("size", std::size_t{12})
                                 .add("ratio", 0.25)
                                 .add("whole", 3.0)
                                 .add("float", 1.5f)
                                 .text();
    // An empty value still leaves its key and the equals sign, and 3.0 is written without a
    // fraction.
    EXPECT_EQ(text, "e literal=x string=owned text view=a b empty= on=true off=false "
                    "negative=-3 min=-9223372036854775808 max=18446744073709551615 "
                    "size=12 ratio=0.25 whole=3 float=1.5");
}

TEST(DiagnosticLineTest, LineBreaksNeverSplitTheLine) {
    const std::string text = DiagnosticLine("failed\n")
                                 .add("reason", "disk\r\nfull")
                                 .add("k\ney", "v")
                                 .append("layout pages=2\nrevision=7")
                                 .text();
    // Each \r and each \n becomes a blank of its own, so "disk\r\nfull" has two blanks in it, and
    // "failed\n" has its own blank plus the one before the next field.
    EXPECT_EQ(text, "failed  reason=disk  full k ey=v layout pages=2 revision=7");
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(DiagnosticLineTest, AppendAddsARawTailAfterOneBlank) {
    EXPECT_EQ(DiagnosticLine("applyBegin")
                  .add("mutation", "move")
                  .append("committedRevision=4 draft=none")
                  .text(),
              "applyBegin mutation=move committedRevision=4 draft=none");
    // An empty tail adds nothing, not even the separating blank.
    EXPECT_EQ(DiagnosticLine("applyEnd").append("").text(), "applyEnd");
    // Values are not quoted or escaped: what the caller gives is what the log shows.
    EXPECT_EQ(DiagnosticLine("e").add("path", "/a b/c=d").text(), "e path=/a b/c=d");
}

} // namespace
} // namespace velmora::base
