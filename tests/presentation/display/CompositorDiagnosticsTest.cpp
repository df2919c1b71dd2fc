/*
 * Checks the diagnostics recorder through a test factory that takes a line sink and a source of
 * system facts, so the exact JSON text and the numbering can be compared.
 */
#include "presentation/display/CompositorDiagnostics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

TEST(CompositorDiagnosticsTest, TheSystemRunsWithoutOne) {
    EXPECT_EQ(CompositorDiagnostics::make(), nullptr);
}

TEST(CompositorDiagnosticsTest, RecordsOneSortedLinePerEventWithTheCallersFieldsWinning) {
    std::vector<std::string> lines;
    auto diagnostics = CompositorDiagnostics::makeForTesting(
        [&lines](std::string_view line) { lines.emplace_back(line); },
        [] { return CompositorFacts{12.5, 100, 42, true, 7, false}; });
    // The caller's pid 5 replaces the 100 from the facts. The second record passes no fields, so
    // there the 100 shows through.
    diagnostics->record("presentation", {{"pid", 5}, {"screen", "1"}});
    diagnostics->record("cover.restore");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"active\":true,\"event\":\"presentation\",\"frontPID\":42,"
                        "\"keyWindow\":7,\"marked\":false,\"pid\":5,\"screen\":\"1\","
                        "\"sequence\":1,\"uptime\":12.5}\n");
    EXPECT_NE(lines[1].find("\"sequence\":2"), std::string::npos);
    EXPECT_NE(lines[1].find("\"pid\":100"), std::string::npos);
}

TEST(CompositorDiagnosticsTest, RecordThatCannotBeWrittenIsLost) {
    std::vector<std::string> lines;
    auto diagnostics = CompositorDiagnostics::makeForTesting(
        [&lines](std::string_view line) { lines.emplace_back(line); }, nullptr);
    // Bytes that are not UTF-8 cannot be written as JSON text. Both failed records still use up a
    // number, so the sequence ends at 2 with no line written.
    diagnostics->record("presentation", {{"name", std::string("\xff\xfe")}}); // not UTF-8
    diagnostics->record("presentation", nlohmann::json::array({1, 2}));       // not an object
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(diagnostics->sequence(), 2);
}

} // namespace
} // namespace velmora::presentation
