/*
 * Runs LaunchMode::resolve over a table of launches and checks both the kind it settles on and the
 * lines it logs. Each row supplies its own environment, arguments and bundle fixture root, and the
 * environment lookup and the log go in as callbacks, so one test body serves all rows.
 */
#include "runtime/LaunchMode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::runtime {
namespace {

struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;
    std::optional<std::string> fixtureRoot;
    LaunchMode::Kind expected;
    bool logsIgnoredFixture;
};

class LaunchModeTest : public ::testing::TestWithParam<Case> {};

TEST_P(LaunchModeTest, ResolvesTheModeAndLogsAnIgnoredFixture) {
    const Case& c = GetParam();
    BundleInfo bundle;
    bundle.uiTestFixtureRoot = c.fixtureRoot;
    std::vector<std::string> logged;
    const LaunchMode mode = LaunchMode::resolve(
        [&c](std::string_view name) -> std::optional<std::string> {
            // A variable set to an empty string comes back as a present value, not as nullopt. The
            // testHost row relies on this: its variable is "" and still selects the test host.
            const auto found = c.environment.find(std::string(name));
            return found == c.environment.end() ? std::nullopt
                                                : std::optional<std::string>(found->second);
        },
        c.arguments, bundle, [&logged](std::string_view line) { logged.emplace_back(line); });

    EXPECT_EQ(mode.kind(), c.expected);
    // The whole log is compared, so a repeated or unexpected line fails just like a missing one.
    EXPECT_EQ(logged, c.logsIgnoredFixture
                          ? std::vector<std::string>{std::string(LaunchMode::fixtureIgnoredLine)}
                          : std::vector<std::string>{});
}

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchModeTest,
    ::testing::Values(
        Case{"plain", {}, {"velmora"}, std::nullopt, LaunchMode::Kind::normal, false},
        Case{"testHost",
             {{"XCTestConfigurationFilePath", ""}},
             {"velmora", "--uitest-fixture"},
             "/fixtures",
             LaunchMode::Kind::testHost,
             false},
        Case{"fixtureFlag",
             {},
             {"velmora", "--uitest-fixture"},
             std::nullopt,
             LaunchMode::Kind::normal,
             true},
        Case{"absoluteFixtureRoot", {}, {"velmora"}, "/fixtures", LaunchMode::Kind::normal, true},
        Case{"relativeFixtureRoot", {}, {"velmora"}, "fixtures", LaunchMode::Kind::normal, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace velmora::runtime
