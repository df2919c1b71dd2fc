/*
 * Runs the shell actions with the live platform half applied to a temporary home, and checks two
 * of them: asking for accessibility access and exporting the diagnostic log. The platform part
 * supplies folders, reveal and permission probe, while the test adds the log, the diagnostic line
 * and the message callbacks and records what reaches them.
 */
#include "runtime/LiveShellActionsPlatform.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "diagnostics/DiagnosticsLog.h"
#include "diagnostics/DiagnosticsTesting.h"
#include "input/ManualPermissionProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;

// The shell's actions over the live platform half of a throw-away user.
TEST(LiveShellActionsPlatformTest, ExportsToTheUsersDownloadsAndAsksThePermissionProbe) {
    const base::TemporaryDirectory home;
    fs::create_directories(home.path() / "Downloads");
    fs::create_directories(home.path() / "tmp");
    base::LiveFileSystem files;
    base::ManualExecutor main;
    diagnostics::testing::SettableClock clock{base::WallTime(std::chrono::hours(24 * 365 * 56))};
    diagnostics::DiagnosticsLog log(home.path() / "Logs", clock, base::TimeZone::utc(), files,
                                    home.path() / "tmp", main);
    // Starts without the permission, which is why the request below returns false and the line
    // says trusted=false.
    input::ManualPermissionProbe permission(false);
    std::vector<std::string> opened;
    std::vector<std::string> lines;
    std::vector<std::optional<std::string>> messages;

    ProductShellActions::Environment environment;
    live::XdgDirectories::Environment user;
    user.home = home.path().string();
    // The reveal gets a callback that records the URI, so no file manager is started.
    LiveShellActionsPlatform::apply(environment, user, home.path() / "tmp",
                                    live::FileManagerReveal(std::nullopt,
                                                            [&](const std::string& uri) {
                                                                opened.push_back(uri);
                                                                return true;
                                                            }),
                                    files, permission);
    environment.diagnosticsLog = [&] { return &log; };
    environment.logDiagnostic = [&](diagnostics::DiagnosticCategory, std::string line) {
        lines.push_back(std::move(line));
    };
    environment.setLastMessage = [&](std::optional<std::string> message) {
        messages.push_back(std::move(message));
    };
    // The callbacks refer to locals by reference, so those are declared before the actions and
    // outlive them.
    ProductShellActions actions(std::move(environment), main);

    EXPECT_FALSE(actions.requestAccessibility());
    // The request has to reach the probe even though the answer stays false.
    EXPECT_EQ(permission.requestCount, 1);
    EXPECT_EQ(lines,
              std::vector<std::string>{"accessibility settings opened=false (trusted=false)"});

    actions.exportDiagnostics();
    // The export finishes through work queued on main, so the queue is drained before the message
    // and the opened folder are checked.
    main.runUntilIdle();
    // An assertion, because the next lines index the first message and dereference it.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0]->starts_with("Diagnostic log saved to Downloads: Velmora-diagnostics-"))
        << *messages[0];
    // The folder is revealed, not the exported file.
    EXPECT_EQ(opened, std::vector<std::string>{"file://" + (home.path() / "Downloads").string()});
}

} // namespace
} // namespace velmora::runtime
