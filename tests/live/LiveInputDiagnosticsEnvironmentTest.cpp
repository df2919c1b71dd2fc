/*
 * Builds the diagnostics from this very process, once with a fixed identity and no touchpad class
 * folder and once with defaults, and checks the values that hold on any Linux system.
 */
#include "live/LiveInputDiagnosticsEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::live {
namespace {

TEST(LiveInputDiagnosticsEnvironmentTest, DescribesThisProcessAndSystem) {
    input::InputDiagnostics diagnostics(liveInputDiagnosticsEnvironment(
        {"1.0", std::nullopt, "linux_tests"}, TouchpadDirectory("/nonexistent", "/dev/input")));
    // A SHA-256 digest is 32 bytes, or 64 hex digits.
    EXPECT_EQ(diagnostics.executableSHA256().size(), 64u) << "this test binary";
    EXPECT_EQ(diagnostics.debugDylibSHA256(), "notApplicable");
    EXPECT_FALSE(diagnostics.osVersion().empty());
    // The missing build number is printed as a question mark.
    EXPECT_NE(diagnostics.versionSummary().find("version=1.0 build=? os="), std::string::npos);
    EXPECT_FALSE(diagnostics.enumeratedMultitouchDevices().has_value())
        << "no device class to count in";

    const auto images = liveInputDiagnosticsEnvironment({}).loadedImagePaths();
    // A partial match, because the mapped name usually carries a suffix, as in libc.so.6.
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const std::string& path) {
        return path.find("libc.so") != std::string::npos;
    }));
}

} // namespace
} // namespace velmora::live
