/*
 * Picks the launch mode from the environment, arguments and bundle, and never answers a fixture
 * run.
 */
#include "runtime/LaunchMode.h"

#include <algorithm>

namespace velmora::runtime {

LaunchMode LaunchMode::resolve(const Environment& environment,
                               const std::vector<std::string>& arguments, const BundleInfo& bundle,
                               const SystemLogLine& systemLog) {
    // Being set is enough: an empty value selects the test host too.
    if (environment && environment("XCTestConfigurationFilePath")) {
        return testHost();
    }
    // Only an absolute root counts: "/data/set" does, "data/set" does not.
    const bool hasFixtureRoot =
        bundle.uiTestFixtureRoot && bundle.uiTestFixtureRoot->starts_with('/');
    const bool hasFixtureFlag =
        std::find(arguments.begin(), arguments.end(), "--uitest-fixture") != arguments.end();
    // Flag and root together still give one line.
    if ((hasFixtureFlag || hasFixtureRoot) && systemLog) {
        systemLog(fixtureIgnoredLine);
    }
    return normal();
}

} // namespace velmora::runtime
