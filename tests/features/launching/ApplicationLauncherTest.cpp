/*
 * Follows a launch request from open() to the callback that reports its outcome. The launcher gets
 * a manual executor, a function that supplies the catalog, a fake opener and four callbacks, which
 * write to one shared event list so that their order can be checked. The lookup and the request
 * callback happen inside open(), while the opening waits until the executor runs. Tests therefore
 * look at the events once before and once after driving it.
 */
#include "features/launching/ApplicationLauncher.h"

#include "base/ManualExecutor.h"
#include "base/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::launching {
namespace {

using core::AppRecord;
using core::LauncherError;

// Opens by failing with whatever the test put in `failure`, recording each record it got.
class FakeOpener final : public ApplicationOpening {
public:
    // The record is taken by value because a coroutine may run after its caller's argument is
    // gone. It is noted before the failure is thrown, so failed attempts are listed as well. The
    // exception leaves through the task, not through the call that created it.
    base::Task<void> open(AppRecord record) override {
        opened.push_back(record);
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    std::vector<AppRecord> opened;
    std::exception_ptr failure;
};

AppRecord app(std::string id, std::string displayName, std::string url) {
    AppRecord record;
    record.id = std::move(id);
    record.displayName = std::move(displayName);
    record.url = std::move(url);
    return record;
}

class ApplicationLauncherTest : public ::testing::Test {
protected:
    // Two records share an identifier on purpose, so a lookup by identifier has to choose between
    // them; their display names tell which one was taken.
    ApplicationLauncherTest() {
        snapshot = core::CatalogSnapshot{
            3,
            {app("bundle:com.example.notes", "Notes", "/Applications/Notes.app"),
             app("bundle:com.example.twin", "First twin", "/Applications/Twin.app"),
             app("bundle:com.example.twin", "Second twin", "/Users/me/Applications/Twin.app")}};
    }

    // The callbacks capture the fixture, so it must outlive the launcher and any opening still
    // under way. The catalog is fetched through a function, which lets a test change or remove the
    // snapshot after the launcher was built.
    ApplicationLauncher makeLauncher() {
        return ApplicationLauncher(
            executor, [this] { return snapshot; }, opener,
            [this](const std::string& id) { events.push_back("requested " + id); },
            [this](const std::string& id) { events.push_back("success " + id); },
            [this](const LauncherError& error) {
                events.push_back("unavailable");
                errors.push_back(error);
            },
            [this](const AppRecord& record, const LauncherError& error) {
                events.push_back("failed " + record.displayName);
                errors.push_back(error);
            });
    }

    base::ManualExecutor executor;
    // Shared with the launcher, while the fixture's own pointer lets tests set failures and read
    // the opened records.
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    std::optional<core::CatalogSnapshot> snapshot;
    std::vector<std::string> events;
    std::vector<LauncherError> errors;
};

TEST_F(ApplicationLauncherTest, RequestsAtOnceThenOpensTheFirstMatchingRecord) {
    auto launcher = makeLauncher();
    const auto handle = launcher.open("bundle:com.example.twin");
    ASSERT_TRUE(handle.has_value());
    // The launcher hides before anything is opened.
    EXPECT_EQ(events, (std::vector<std::string>{"requested bundle:com.example.twin"}));
    EXPECT_TRUE(opener->opened.empty());

    executor.runUntilIdle();
    EXPECT_TRUE(handle->isDone());
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].displayName, "First twin");
    EXPECT_EQ(events.back(), "success bundle:com.example.twin");
}

TEST_F(ApplicationLauncherTest, AnUnknownIdentifierOrNoCatalogIsUnavailableAndRequestsNothing) {
    auto launcher = makeLauncher();
    EXPECT_FALSE(launcher.open("bundle:com.example.removed").has_value());
    // The same launcher must notice that the catalog is gone. An identifier that was valid a
    // moment ago then gives the same error as an unknown one, and no request event.
    snapshot.reset();
    EXPECT_FALSE(launcher.open("bundle:com.example.notes").has_value());
    executor.runUntilIdle();

    EXPECT_EQ(events, (std::vector<std::string>{"unavailable", "unavailable"}));
    EXPECT_EQ(errors[0], LauncherError::missingApplication("bundle:com.example.removed"));
    EXPECT_EQ(errors[1], LauncherError::missingApplication("bundle:com.example.notes"));
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(ApplicationLauncherTest, FailuresReachOnLaunchFailedAsLauncherErrors) {
    struct Case {
        std::exception_ptr thrown;
        LauncherError expected;
    };
    // A LauncherError arrives unchanged. A SystemError is wrapped as launchFailed with its
    // localized description, and another standard exception with its what() text.
    const Case cases[] = {
        {std::make_exception_ptr(LauncherError::launchFailed("refused")),
         LauncherError::launchFailed("refused")},
        {std::make_exception_ptr(base::SystemError::fromErrno(ENOENT)),
         LauncherError::launchFailed(base::SystemError::fromErrno(ENOENT).localizedDescription())},
        {std::make_exception_ptr(std::runtime_error("odd failure")),
         LauncherError::launchFailed("odd failure")},
    };
    auto launcher = makeLauncher();
    for (const auto& c : cases) {
        // One launcher serves all the cases, so the lists are emptied to keep earlier results out
        // of the comparison. It also shows that a failed launch does not block the next one.
        events.clear();
        errors.clear();
        opener->failure = c.thrown;
        launcher.open("bundle:com.example.notes");
        executor.runUntilIdle();
        EXPECT_EQ(events,
                  (std::vector<std::string>{"requested bundle:com.example.notes", "failed Notes"}));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.expected);
    }
}

TEST_F(ApplicationLauncherTest, AnOpeningInFlightOutlivesItsLauncher) {
    // Declared outside the inner block so that it survives the launcher. The executor has not run
    // when the launcher is destroyed, so the whole opening happens afterwards and may use only
    // what the task itself keeps alive.
    std::optional<base::TaskHandle<void>> handle;
    {
        auto launcher = makeLauncher();
        handle = launcher.open("bundle:com.example.notes");
    }
    executor.runUntilIdle();
    EXPECT_TRUE(handle->isDone());
    EXPECT_EQ(events.back(), "success bundle:com.example.notes");
}

} // namespace
} // namespace velmora::launching
