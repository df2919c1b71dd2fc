/*
 * Launches an AppDelegate over a Host made of fakes and checks what a launch builds, the menu
 * commands, reopening, termination, and the modes picked from environment and arguments. A test
 * makes the delegate first, sends both launch notifications and drains the main executor, then
 * settles the display before it expects the launcher to be visible. The host's effects end up in
 * the fixture's fields: alerts, system log lines, the signal handler and a count of termination
 * requests.
 */
#include "runtime/RuntimeTesting.h"

#include "runtime/AppDelegate.h"
#include "storage/FileUserDefaults.h"
#include "update/UpdateRelaunchMarker.h"

#include <gmock/gmock.h>

#include <map>

namespace velmora::runtime::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class AppDelegateTest : public RuntimeHarness {
protected:
    // Runs before the harness's own members go, on which the delegate still depends. Work queued
    // by the termination is drained while the delegate is alive. Tests that terminate the run
    // themselves get here a second time, so `applicationWillTerminate` has to bear being repeated.
    ~AppDelegateTest() override {
        if (delegate) {
            delegate->applicationWillTerminate();
            main.runUntilIdle();
            delegate.reset();
        }
    }

    // A delegate over the harness's platform, with `variables` as its environment.
    void makeDelegate(std::map<std::string, std::string> variables = {},
                      std::vector<std::string> arguments = {}) {
        AppDelegate::Host host;
        // Holds its own copy of the map, since the host outlives this call. A name that is not set
        // gives nullopt rather than an empty string.
        host.environment = [variables](std::string_view name) -> std::optional<std::string> {
            const auto found = variables.find(std::string(name));
            return found == variables.end() ? std::nullopt : std::optional(found->second);
        };
        host.arguments = std::move(arguments);
        host.bundle = BundleInfo::mainBundle();
        host.systemLog = [this](std::string_view line) { systemLog.emplace_back(line); };
        host.mainExecutor = &main;
        host.liveForeground = [this] {
            auto environment =
                std::make_unique<presentation::testing::FakeForegroundEnvironment>(kOwnPID);
            // Ownership goes to the caller and this pointer merely watches. It stays null unless
            // the live foreground was asked for, so it also shows which of the two factories ran.
            liveDesktop = environment.get();
            return environment;
        };
        host.inertForeground = [] {
            return std::make_unique<presentation::testing::FakeForegroundEnvironment>(kOwnPID);
        };
        host.runtimePlatform = [this](presentation::ForegroundContext& context) {
            RuntimePlatform platform = this->platform();
            // Puts the delegate's context into the harness's platform, so that delegate and
            // runtime follow one foreground state.
            platform.foregroundContext = &context;
            return platform;
        };
        host.handleTerminationSignal = [this](std::function<void()> handler) {
            signal = std::move(handler);
            return std::make_shared<int>(0);
        };
        // Counts the request and ends nothing; a test that needs the shutdown calls
        // `applicationWillTerminate` itself.
        host.terminate = [this] { ++terminations; };
        host.showAlert = [this](const std::string& message, const std::string& text,
                                const std::string& button) {
            alerts.push_back(message + "|" + text + "|" + button);
        };
        delegate = std::make_unique<AppDelegate>(std::move(host));
    }
    // Both launch notifications and the bootstrap to its end.
    void launch() {
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
        main.runUntilIdle();
    }
    bool launcherShown() const { return delegate->runtime()->display().state().isPresented(); }
    void settle() {
        // One tick of 1 takes a running show or hide to its end; anything it queues on the main
        // executor runs after it.
        delegate->runtime()->display().tick(1);
        main.runUntilIdle();
    }

    std::unique_ptr<AppDelegate> delegate;
    presentation::testing::FakeForegroundEnvironment* liveDesktop = nullptr;
    std::vector<std::string> systemLog;
    std::vector<std::string> alerts;
    std::function<void()> signal;
    int terminations = 0;
};

TEST_F(AppDelegateTest, AUnitTestHostStartsNothing) {
    // XCTest sets this variable in the processes that host its tests. The teardown still sends
    // `applicationWillTerminate`, so that has to work without a runtime.
    makeDelegate({{"XCTestConfigurationFilePath", "/tmp/x"}});
    launch();

    EXPECT_EQ(delegate->runtime(), nullptr);
    EXPECT_FALSE(delegate->mainMenu().has_value());
    EXPECT_EQ(delegate->foregroundContext(), nullptr);
    EXPECT_FALSE(signal);
}

TEST_F(AppDelegateTest, ALaunchBuildsTheRunAndShowsTheLauncherOnce) {
    makeDelegate();
    // Asked before the launch, when there is no runtime to give a status, so the first alert says
    // that the application is starting.
    delegate->showGestureStatus();
    launch();

    ASSERT_NE(delegate->runtime(), nullptr);
    EXPECT_TRUE(delegate->runtime()->isBootstrapped());
    EXPECT_TRUE(delegate->foregroundContext()->isStarted());
    EXPECT_NE(liveDesktop, nullptr);
    EXPECT_TRUE(launcherShown());
    settle();
    EXPECT_TRUE(delegate->runtime()->display().state().isVisible());

    delegate->showGestureStatus();
    // This run has no trackpad tap: the status says why gestures are unavailable.
    EXPECT_THAT(alerts, ElementsAre("Gesture Status|Velmora is starting.|OK",
                                    "Gesture Status|Gestures unavailable: event tap creation "
                                    "failed. Open Velmora from its app icon instead.|OK"));
}

TEST_F(AppDelegateTest, TheMainMenuHoldsTheCommandsWithTheirKeys) {
    makeDelegate();
    launch();
    settle();

    const MainMenu& menu = *delegate->mainMenu();
    std::vector<std::string> titles;
    for (const MainMenu::Item& item : menu.applicationMenu) {
        titles.push_back(item.isSeparator ? "-" : item.title + "/" + item.keyEquivalent);
    }
    EXPECT_THAT(titles, ElementsAre("Show Velmora/", "Settings…/,", "Gesture Status…/", "-",
                                    "Quit Velmora/q"));
    EXPECT_EQ(menu.editTitle, "Edit");
    ASSERT_EQ(menu.editMenu.size(), 7u);
    EXPECT_EQ(menu.editMenu[1].responderAction, "redo:");
    EXPECT_TRUE(menu.editMenu[1].withShift);

    // The hide takes effect inside the call: `isVisible` is false before any further tick.
    menu.applicationMenu[0].action(); // Show Velmora toggles: the launcher goes
    EXPECT_FALSE(delegate->runtime()->display().state().isVisible());
    menu.applicationMenu[4].action();
    EXPECT_EQ(terminations, 1);
}

TEST_F(AppDelegateTest, AReopenTogglesOneTurnLaterAndNotDuringTheBootstrap) {
    makeDelegate();
    delegate->applicationWillFinishLaunching();
    delegate->applicationDidFinishLaunching();
    // Both notifications have arrived but the main executor has not run, so the bootstrap is still
    // pending. This reopen is dropped; the launcher is visible below thanks to the first show
    // alone.
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(false));
    main.runUntilIdle(); // the bootstrap, during which the reopen arrived, and the first show
    settle();
    ASSERT_TRUE(delegate->runtime()->display().state().isVisible());

    delegate->applicationShouldHandleReopen(false);
    EXPECT_TRUE(delegate->runtime()->display().state().isVisible()); // not yet
    main.runUntilIdle();
    settle();
    EXPECT_TRUE(delegate->runtime()->display().state().isHidden());

    // The flag does not pick the direction: with false the visible launcher was hidden, with true
    // the hidden one appears.
    delegate->applicationShouldHandleReopen(true);
    main.runUntilIdle();
    settle();
    EXPECT_TRUE(delegate->runtime()->display().state().isVisible());
}

TEST_F(AppDelegateTest, SigtermNamesTheSignalAndTerminatesInOrder) {
    makeDelegate();
    launch();
    ASSERT_TRUE(signal);

    // The handler asks the host to terminate once; the signal's name then opens the shutdown note.
    signal();
    EXPECT_EQ(terminations, 1);
    delegate->applicationWillTerminate();

    EXPECT_TRUE(delegate->runtime()->isShutDown());
    EXPECT_THAT(delegate->runtime()->shutdownNote(), StartsWith("signal TERM; "));
}

TEST_F(AppDelegateTest, AfterAnUpdatesRelaunchTheLauncherStaysHidden) {
    {
        storage::FileUserDefaults defaults(files, home.path() / ".config",
                                           *BundleInfo::mainBundle().bundleIdentifier);
        // Stored before the delegate exists, since the launch acts on the marker; 20 seconds
        // before the clock's present still counts as a recent relaunch.
        update::UpdateRelaunchMarker(defaults).store(
            std::chrono::duration<double>(clock.now().time_since_epoch()).count() - 20);
    }
    makeDelegate();
    launch();

    EXPECT_TRUE(delegate->runtime()->isBootstrapped());
    EXPECT_TRUE(delegate->runtime()->display().state().isHidden());
    delegate->applicationWillTerminate();
    bool logged = false;
    // Compared from the end because a line starts with its time.
    for (const std::string& line : linesOf(dayFile())) {
        logged = logged || line.ends_with("[update] relaunched after an update: staying hidden");
    }
    EXPECT_TRUE(logged);
}

TEST_F(AppDelegateTest, AFixtureFlagIsLoggedOnEachNotificationAndTheRunIsNormal) {
    makeDelegate({}, {"--uitest-fixture"});
    launch();

    // The same line comes twice, once for each launch notification, and the flag changes nothing
    // else about the run.
    EXPECT_THAT(systemLog, ElementsAre(std::string(LaunchMode::fixtureIgnoredLine),
                                       std::string(LaunchMode::fixtureIgnoredLine)));
    EXPECT_TRUE(delegate->runtime()->isBootstrapped());
}

} // namespace
} // namespace velmora::runtime::testing
