#pragma once

#include "runtime/BundleInfo.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::runtime {

// A scripted run over a fixture folder. No build of this program selects it, and bootstrap
// refuses it; it is kept so that the refusal has something to refuse.
struct FixtureConfiguration {
    enum class OpenerBehavior { succeed, fail };

    std::filesystem::path root = {};
    OpenerBehavior openerBehavior = OpenerBehavior::succeed;
    std::set<std::string> masAppBundleIDs = {};
    std::optional<double> searchTopPoints = std::nullopt;
    std::optional<std::string> presentationControlURL = std::nullopt;
};

// How this process runs: the ordinary run, a host of unit tests that starts nothing, or a
// fixture run (refused).
class LaunchMode {
public:
    enum class Kind { uiTestFixture, normal, testHost };

    static LaunchMode normal() { return LaunchMode(Kind::normal, std::nullopt); }
    static LaunchMode testHost() { return LaunchMode(Kind::testHost, std::nullopt); }
    static LaunchMode uiTestFixture(FixtureConfiguration configuration) {
        return LaunchMode(Kind::uiTestFixture, std::move(configuration));
    }

    Kind kind() const { return kind_; }
    // The fixture of a fixture run; none otherwise.
    const std::optional<FixtureConfiguration>& fixture() const { return fixture_; }

    // Reads one environment variable; none when it is not set.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;
    // Writes one line to the system log.
    using SystemLogLine = std::function<void(std::string_view line)>;

    // The mode of a process with `environment`, `arguments` and `bundle`: a unit-test host when
    // XCTestConfigurationFilePath is set, otherwise normal. A fixture flag or an absolute
    // fixture root in the bundle is logged to `systemLog` as ignored.
    static LaunchMode resolve(const Environment& environment,
                              const std::vector<std::string>& arguments, const BundleInfo& bundle,
                              const SystemLogLine& systemLog);

    // The line written when a fixture run is asked for.
    static constexpr std::string_view fixtureIgnoredLine =
        "uitest-fixture flag ignored in this build configuration";

private:
    LaunchMode(Kind kind, std::optional<FixtureConfiguration> fixture)
        : kind_(kind), fixture_(std::move(fixture)) {}

    Kind kind_ = Kind::normal;
    std::optional<FixtureConfiguration> fixture_ = std::nullopt;
};

} // namespace velmora::runtime
