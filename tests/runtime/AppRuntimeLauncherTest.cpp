/*
 * Follows the launcher through a whole run, from the catalog in the grid to the window, the
 * opening of applications and the Trash. The runtime is started with test doubles for the desktop,
 * the opener, the folder watcher and the privileged program, and a test that needs another double
 * puts it into the platform before the runtime is built. Actions queue work on the main loop, so
 * checks mostly follow `runUntilIdle`, and `settle` where the show or hide has to finish. Results
 * are read from the window, the grid, the log and the files on disk.
 */
#include "runtime/RuntimeTesting.h"

#include "features/launching/LaunchFailureNoticeWindow.h"
#include "live/AdministratorTrash.h"
#include "live/ProcessRunning.h"
#include "presentation/launcher/LauncherViewController.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"

#include <gmock/gmock.h>

#include <unistd.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// Stands in for pkexec: answers the status it is set to and remembers what it was asked.
class ScriptedRunner final : public live::ProcessRunning {
public:
    explicit ScriptedRunner(int status) : status_(status) {}
    int run(const std::vector<std::string>& arguments) override {
        // Recorded before the hook runs, so the call is already counted while the program "runs".
        calls.push_back(arguments);
        if (onRun) {
            // Called inside `run`, which lets a test look at the launcher at the one moment when
            // the password dialog would be open.
            onRun();
        }
        return status_;
    }
    std::vector<std::vector<std::string>> calls;
    std::function<void()> onRun; // while the program "runs"

private:
    int status_;
};

// An opener whose every opening fails.
class FailingOpener final : public launching::ApplicationOpening {
public:
    base::Task<void> open(core::AppRecord) override {
        // The `co_return` below is not reached, but it makes this function a coroutine. The error
        // thus travels in the task to the code that awaits it and is not thrown at the caller of
        // `open`.
        throw core::LauncherError::launchFailed("the program is missing");
        co_return;
    }
};

class AppRuntimeLauncherTest : public RuntimeHarness {
protected:
    // The identifiers of the catalog the grid shows.
    std::vector<std::string> shownAppIDs() const {
        std::vector<std::string> ids;
        const auto& catalog = runtime->viewController()->contentForTesting().catalog();
        // Without a catalog the result is simply empty, so this may be called at any time once the
        // view controller exists.
        if (catalog) {
            for (const core::AppRecord& app : catalog->apps) {
                ids.push_back(app.id);
            }
        }
        return ids;
    }
    // Shows the launcher and lets the settle arrive at once.
    void show() {
        runtime->rearmInputAndToggle();
        main.runUntilIdle();
        settle();
        // The launcher's own process comes to the front, as the starting point for tests in which
        // another application takes over.
        desktop->bringToFront(kOwnPID, false);
    }
    void settle() {
        runtime->display().tick(1); // more than half a second snaps to the target
        main.runUntilIdle();
    }
    bool windowVisible() const { return runtime->windowController()->window().isVisible(); }
};

TEST_F(AppRuntimeLauncherTest, TheGridShowsTheCatalogAndTheWindowFollowsTheToggle) {
    start();

    ASSERT_NE(runtime->viewController(), nullptr);
    ASSERT_NE(runtime->windowController(), nullptr);
    EXPECT_THAT(shownAppIDs(),
                UnorderedElementsAre("bundle:com.example.atlas", "bundle:com.example.beacon"));
    EXPECT_NE(runtime->viewController()->touchActivity, nullptr);
    EXPECT_EQ(runtime->viewController()->launcher, runtime->launcher());
    EXPECT_FALSE(windowVisible());

    show();
    EXPECT_TRUE(windowVisible());
    EXPECT_EQ(runtime->display().presentedScreenID(), "DP-1");
    // Both sides must be pointers to the same type, so the grid's view is cast to its base before
    // the identities are compared.
    EXPECT_EQ(runtime->windowController()->window().contentView(),
              std::static_pointer_cast<ui::View>(runtime->viewController()->view()));

    runtime->rearmInputAndToggle();
    settle();
    EXPECT_FALSE(windowVisible());
}

TEST_F(AppRuntimeLauncherTest, OpeningAnApplicationHidesTheLauncherAndRecordsTheLaunch) {
    start();
    show();

    // The value tells only that the identifier was found and the opening begun; the opener's own
    // work follows when the main loop runs.
    ASSERT_TRUE(runtime->launcher()->open("bundle:com.example.atlas").has_value());
    main.runUntilIdle();
    settle();

    EXPECT_THAT(opener->opened, ElementsAre("bundle:com.example.atlas"));
    EXPECT_FALSE(windowVisible());
    // The opened application keeps the front: the origin is not brought back.
    EXPECT_THAT(desktop->activationRequests, Not(Contains(kEditorPID)));
    EXPECT_THAT(loggedMessages(), Contains("dismiss reason=appOpened"));
    // Searches the stored file, which shows that the launch was written to disk and not just held
    // in memory.
    EXPECT_NE(contentsOf(storeDirectory() / "app-activity.json").find("bundle:com.example.atlas"),
              std::string::npos);
}

TEST_F(AppRuntimeLauncherTest, AFailedOpeningIsLoggedAndShownInTheNotice) {
    auto failing = std::make_shared<FailingOpener>();
    runtime = std::make_unique<AppRuntime>([&] {
        RuntimePlatform platform = this->platform();
        platform.opener = failing;
        return platform;
    }());
    bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
    main.runUntilIdle();

    // The application is known, so the failure does not come from this call. It arises in the
    // opener's task and reaches the notice once the main loop has run.
    runtime->launcher()->open("bundle:com.example.beacon");
    main.runUntilIdle();

    EXPECT_TRUE(runtime->launchFailureNotice().panel().isVisible());
    EXPECT_THAT(loggedMessages(), Contains("launchFailed kind=launchFailed"));
}

TEST_F(AppRuntimeLauncherTest, AnUnknownApplicationIsShownAsAFailureInTheGrid) {
    start();

    // An identifier missing from the catalog is refused at once: the result is empty and the grid
    // has its message without a run of the main loop.
    EXPECT_FALSE(runtime->launcher()->open("bundle:com.example.gone").has_value());

    EXPECT_TRUE(runtime->viewController()->errorMessageForTesting().has_value());
}

TEST_F(AppRuntimeLauncherTest, FolderChangesAndTrashMovesReachTheGrid) {
    start();

    addApp("Cinder Notes", "com.example.cinder");
    // The watcher's report is what announces the new bundle; adding it on disk does not by itself
    // tell the runtime.
    watcher.report();
    main.runUntilIdle();
    EXPECT_THAT(shownAppIDs(), Contains("bundle:com.example.cinder"));

    // A move to the Trash refreshes at once, even while the user edits.
    fs::remove_all(home.path() / "Applications" / "Atlas Maps.app");
    // No watcher report is sent here, so the refresh can come only from this callback.
    runtime->viewController()->onRecycleSuccess();
    main.runUntilIdle();
    EXPECT_THAT(shownAppIDs(), Not(Contains("bundle:com.example.atlas")));
}

TEST_F(AppRuntimeLauncherTest, AnotherApplicationBecomingActiveDismissesTheShownLauncher) {
    start();
    show();
    main.advance(2); // past the moment right after showing, when a desktop switch may echo

    desktop->launch(77);
    desktop->bringToFront(77);
    main.runUntilIdle();
    settle();

    EXPECT_FALSE(windowVisible());
    // Order does not matter here and other lines may stand between; the two lines show the
    // decision and the dismissal it led to.
    EXPECT_THAT(loggedMessages(),
                IsSupersetOf({"launcherExternalActivation pid=77 decision=dismissed",
                              "dismiss reason=background"}));
}

TEST_F(AppRuntimeLauncherTest, ACancelledAdministratorMoveHoldsTheLauncherAndLogsTwoLines) {
    // Answers with the status that stands for a dismissed password dialog, which must end as a
    // cancel and not as a failed move.
    auto runner =
        std::make_shared<ScriptedRunner>(live::AdministratorTrash::authorizationDismissed);
    runtime = std::make_unique<AppRuntime>([&] {
        RuntimePlatform platform = this->platform();
        platform.privilegedRunner = runner;
        return platform;
    }());
    bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
    main.runUntilIdle();
    show();

    // Starts as false, so the expectation below also fails if the program was not run at all.
    bool heldDuringTheDialog = false;
    runner->onRun = [&] {
        heldDuringTheDialog = runtime->windowController()->holdsThroughSystemDialog();
    };
    const fs::path bundle = home.path() / "Applications" / "Beacon Mail.app";
    auto moving = base::startTask(main, runtime->moveToTrashAsAdministrator(bundle));
    main.runUntilIdle();

    EXPECT_TRUE(heldDuringTheDialog);

    ASSERT_TRUE(moving.isDone());
    // `result()` throws the error the task ended with, so the line after it is reached only if the
    // move wrongly succeeded.
    try {
        moving.result();
        ADD_FAILURE() << "the cancelled move succeeded";
    } catch (const core::LauncherError& error) {
        EXPECT_EQ(error, core::LauncherError::adminAuthorizationCancelled());
    }
    // A cancel is final: the program is not run a second time.
    EXPECT_EQ(runner->calls.size(), 1u);
    EXPECT_TRUE(fs::exists(bundle));
    EXPECT_TRUE(windowVisible());
    std::vector<std::string> deleteLines;
    for (const std::string& line : loggedMessages()) {
        if (line.starts_with("delete:")) {
            deleteLines.push_back(line);
        }
    }
    EXPECT_THAT(deleteLines, ElementsAre("delete: system password dialog requested",
                                         "delete: administrator route cancelled"));
}

TEST_F(AppRuntimeLauncherTest, ShutdownTakesTheWindowDown) {
    start();
    show();

    runtime->shutdown();

    // No `settle()` comes before this check, because a shutdown has to take the window down at
    // once and without waiting for an animation.
    EXPECT_FALSE(windowVisible());
    EXPECT_FALSE(runtime->windowController()->isDisplayLinkRunning());
}

} // namespace
} // namespace velmora::runtime::testing
