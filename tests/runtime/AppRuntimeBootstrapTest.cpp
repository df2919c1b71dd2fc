/*
 * Runs AppRuntime's bootstrap as a task on a manual executor and checks what each launch mode
 * builds, logs and writes. Results are read from the task's handle, which rethrows a failure, from
 * the runtime's own state, and from the files under the home directory. The harness's `start`
 * takes the bootstrap to its end; the last test steps through it by hand to act in the middle.
 */
#include "runtime/RuntimeTesting.h"

#include "core/model/LayoutDocument.h"
#include "storage/LayoutStore.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The application identifiers the stored layout places, in page order.
std::vector<std::string> storedAppIDs(const fs::path& layoutFile) {
    const std::string bytes = contentsOf(layoutFile);
    const storage::LayoutStore::DecodeResult decoded =
        storage::LayoutStore::decodeDocument(base::Bytes(bytes.begin(), bytes.end()));
    // A layout that cannot be decoded gives an empty list, so it is the caller's matcher that
    // fails.
    if (!decoded.isSuccess()) {
        return {};
    }
    const auto ids = decoded.document->allAppIDs();
    return {ids.begin(), ids.end()};
}

class AppRuntimeBootstrapTest : public RuntimeHarness {};

TEST_F(AppRuntimeBootstrapTest, ANormalRunLogsItsLaunchFirstAndPlacesEveryApplication) {
    start();

    ASSERT_TRUE(bootstrapHandle.isDone());
    EXPECT_NO_THROW(bootstrapHandle.result());
    EXPECT_TRUE(runtime->isBootstrapped());
    EXPECT_TRUE(runtime->isFirstOpen());
    EXPECT_EQ(runtime->storeDirectory(), storeDirectory());
    EXPECT_THAT(
        storedAppIDs(storeDirectory() / "layout.json"),
        ::testing::UnorderedElementsAre("bundle:com.example.atlas", "bundle:com.example.beacon"));
    EXPECT_EQ(watcher.starts, 1);
    EXPECT_THAT(watcher.roots, Contains(home.path() / "Applications"));

    const std::vector<std::string> messages = loggedMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages.front(), AllOf(StartsWith("launch version="), HasSubstr(" build=")));
    // The first line of the file carries the time and the category too.
    EXPECT_THAT(linesOf(dayFile()).front(), StartsWith("2026-03-14T09:26:53.000Z [system] "));
}

TEST_F(AppRuntimeBootstrapTest, AUnitTestHostBuildsNothing) {
    start(LaunchMode::testHost());

    // A bootstrap that builds nothing still ends without an error, so a finished task proves too
    // little and `isBootstrapped` has to be asked as well.
    EXPECT_NO_THROW(bootstrapHandle.result());
    EXPECT_FALSE(runtime->isBootstrapped());
    EXPECT_EQ(runtime->diagnosticsLog(), nullptr);
    EXPECT_FALSE(fs::exists(home.path() / ".local"));
    EXPECT_EQ(watcher.starts, 0);
}

TEST_F(AppRuntimeBootstrapTest, AFixtureRunIsRefusedBeforeAnythingIsBuilt) {
    start(LaunchMode::uiTestFixture({}));

    try {
        bootstrapHandle.result();
        // Reached when nothing was thrown; without it a run that was accepted would leave the try
        // block unnoticed.
        ADD_FAILURE() << "the fixture run was not refused";
    } catch (const core::LauncherError& error) {
        EXPECT_EQ(error, core::LauncherError::inputUnavailable(
                             "fixture mode is unavailable in this build"));
    }
    EXPECT_FALSE(runtime->isBootstrapped());
    EXPECT_FALSE(fs::exists(home.path() / ".local"));
}

TEST_F(AppRuntimeBootstrapTest, ASecondBootstrapBuildsNothingTwice) {
    start();
    // The second task finishes normally, so a repeat would show up in its effects: a second
    // watcher start or a second launch line.
    auto again = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
    main.runUntilIdle();

    EXPECT_TRUE(again.isDone());
    EXPECT_EQ(watcher.starts, 1);
    const std::vector<std::string> messages = loggedMessages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.starts_with("launch "); }),
              1);
}

TEST_F(AppRuntimeBootstrapTest, ALayoutOfANewerSchemaMakesTheRunReadOnlyAndStaysUntouched) {
    const std::string newer = R"({"folders":[],"pages":[],"revision":7,"schemaVersion":99})";
    // In place before the start, since the bootstrap loads it. Schema version 99 must not fail the
    // bootstrap; it makes the whole run read only, which is why no preferences file appears
    // either.
    catalog::testing::writeFile(storeDirectory() / "layout.json", newer);

    start();

    ASSERT_NO_THROW(bootstrapHandle.result());
    EXPECT_TRUE(runtime->services()->globalReadOnly());
    EXPECT_TRUE(runtime->coordinator()->isReadOnly());
    // The applications are shown all the same, from the layout held in memory.
    const auto placed = runtime->coordinator()->committed().allAppIDs();
    EXPECT_EQ(placed.size(), 2u);
    EXPECT_EQ(contentsOf(storeDirectory() / "layout.json"), newer);
    EXPECT_FALSE(fs::exists(storeDirectory() / "preferences.json"));
}

TEST_F(AppRuntimeBootstrapTest, AToggleBeforeTheBootstrapEndsDoesNothing) {
    // Built by hand because the harness's `start` runs the bootstrap to its end, and the toggle
    // has to arrive before that.
    runtime = std::make_unique<AppRuntime>(platform());
    auto bootstrap = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
    // The first step runs up to the stores' loads, which wait for the executor.
    main.runOne();
    runtime->rearmInputAndToggle();
    EXPECT_TRUE(runtime->display().state().isHidden());

    main.runUntilIdle();
    ASSERT_TRUE(bootstrap.isDone());
    // The early toggle was dropped, not kept for later: two toggles would cancel out and leave the
    // launcher hidden.
    runtime->rearmInputAndToggle();
    EXPECT_TRUE(runtime->display().state().isPresented());
}

} // namespace
} // namespace velmora::runtime::testing
