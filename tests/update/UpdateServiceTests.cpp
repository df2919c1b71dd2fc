/*
 * Drives the update service through a fake engine, a manual executor, a settable clock and
 * in-memory defaults, so no test waits for real time or uses the network. A test sets the
 * fixture's switches, builds the service, then starts it or runs a check, which is when the engine
 * gets made. From then on the test feeds engine events in and compares results, activities and log
 * lines. The tests outside the fixture cover configuration parsing, the relaunch marker and
 * activity descriptions.
 */
#include "FakeUpdateEngine.h"
#include "storage/MemoryUserDefaults.h"

#include "base/ManualExecutor.h"
#include "update/UpdateService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace velmora::update {
namespace {

using storage::MemoryUserDefaults;
using ::testing::Contains;
using ::testing::ElementsAre;
using testing::FakeUpdateEngine;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A wall clock that moves only when a test assigns `seconds`. It is separate from the executor's
// time, so main.advance() leaves it alone.
class FixedClock final : public base::WallClock {
public:
    base::WallTime now() const override {
        // Going through a double keeps fractions of a second as far as WallTime can hold them; the
        // relaunch test relies on this with its .5.
        return base::WallTime(std::chrono::duration_cast<base::WallTime::duration>(
            std::chrono::duration<double>(seconds)));
    }
    double seconds = 1'700'000'000;
};

class UpdateServiceTest : public ::testing::Test {
protected:
    // Builds the service over a configured bundle; the engine it makes is `engine`.
    void build(UpdateConfiguration configuration = configured()) {
        // Can be called several times in one test. Defaults, executor, clock and log lines carry
        // over to the next service, while the recorded activities start afresh.
        UpdateService::Params params;
        params.currentVersion = "1.0";
        params.configuration = std::move(configuration);
        // Runs when the service wants an engine, not during build(). The switches are copied into
        // the fake at that moment, so set startFailure before start() or check().
        params.makeEngine = [this]() -> std::unique_ptr<UpdateEngine> {
            ++enginesMade;
            auto made = std::make_unique<FakeUpdateEngine>();
            made->fakeUpdater.startFailure = startFailure;
            made->fakeUpdater.inSession = sessionRunning;
            // A raw pointer kept for driving the fake. It is usable only after a start or check
            // has made an engine, and only while the service still holds that engine.
            engine = made.get();
            return made;
        };
        // Reads the member at each call, so changing `writable` also affects a service that is
        // already built.
        params.isLocationWritable = [this] { return writable; };
        params.log = [this](const std::string& line) { lines.push_back(line); };
        service = std::make_unique<UpdateService>(std::move(params), defaults, main, clock);
        activities.clear();
        // Attached after construction, so `activities` holds only changes reported later; what the
        // constructor restores from the defaults is visible through activity() alone.
        service->setOnActivityChanged([this] { activities.push_back(service->activity()); });
    }

    // Checks still waiting resume with "quitting" and end.
    void TearDown() override {
        // The order matters: ending the service queues the waiting checks' resumption on the
        // executor, and draining it afterwards lets those tasks finish while the fixture still
        // exists.
        service.reset();
        main.runUntilIdle();
    }

    static UpdateConfiguration configured() {
        return UpdateConfiguration::fromEntries("https://updates.example.com/feed.json", "KEY");
    }

    // Starts a manual check on the main executor and runs what is queued.
    base::TaskHandle<ManualUpdateResult> check() {
        // runUntilIdle runs ready work without moving time. A check that can be answered at once
        // is therefore done on return, while one that waits for the engine leaves its handle
        // unfinished.
        auto handle = base::startTask(main, service->checkNow());
        main.runUntilIdle();
        return handle;
    }

    void send(const UpdateEngineEvent& event) {
        // Draining after the event lets the service's queued reactions, including resumed checks,
        // finish before the test looks at the outcome.
        engine->send(event);
        main.runUntilIdle();
    }

    // The executor, clock and defaults are declared before the service that is built over them, so
    // they are destroyed after it.
    base::ManualExecutor main;
    FixedClock clock;
    MemoryUserDefaults defaults;
    std::unique_ptr<UpdateService> service;
    FakeUpdateEngine* engine = nullptr; // owned by the service
    std::optional<UpdateError> startFailure = std::nullopt;
    bool sessionRunning = false;
    bool writable = true;
    int enginesMade = 0;
    // Gathers the log of every service built in the test, in order; build() does not clear it.
    std::vector<std::string> lines;
    std::vector<UpdateActivity> activities;
};

TEST(UpdateConfigurationTest, AcceptsOnlySecureFeedsWithAHostAndAKey) {
    struct Case {
        std::optional<std::string> feed;
        std::optional<std::string> key;
        bool configured;
    };
    // Spaces and tabs around a value are trimmed, but a line break is not. The scheme must be
    // lower case, and plain http passes only for a loopback host.
    const Case cases[] = {
        {" \thttps://updates.example.com/feed.json \t", "KEY", true},
        {"http://127.0.0.1:8080/feed.json", "KEY", true}, // loopback, for tests
        {"http://[::1]/feed.json", "KEY", true},
        {"http://updates.example.com/feed.json", "KEY", false}, // plain over the network
        {"ftp://updates.example.com/feed.json", "KEY", false},
        {"HTTPS://updates.example.com/feed.json", "KEY", false},
        {"https:///feed.json", "KEY", false},
        {"https://updates.example.com/feed.json\n", "KEY", false}, // a line break spoils it
        {"", "KEY", false},
        {std::nullopt, "KEY", false},
        {"https://updates.example.com/feed.json", " \t ", false},
        {"https://updates.example.com/feed.json", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed.value_or("<none>") + " / " + c.key.value_or("<none>"));
        EXPECT_EQ(UpdateConfiguration::fromEntries(c.feed, c.key).isConfigured(), c.configured);
    }
    // Trimming must change the stored values too, not just the verdict: "\tK " has to come out as
    // "K".
    const auto trimmed = UpdateConfiguration::fromEntries(" https://h.example/f ", "\tK ");
    EXPECT_EQ(trimmed.feedURL->host(), "h.example");
    EXPECT_EQ(trimmed.publicKey, "K");
}

// Each build removes one obstacle, in the order the service tests them: configuration, location,
// then the engine's own start.
TEST_F(UpdateServiceTest, StartsOnlyWhenConfiguredWritableAndTheUpdaterStarts) {
    build(UpdateConfiguration::fromEntries(std::nullopt, "KEY"));
    EXPECT_FALSE(service->start());
    writable = false;
    build();
    EXPECT_FALSE(service->start());
    writable = true;
    startFailure = UpdateError::of(UpdateErrorCode::invalidConfiguration, "bad key");
    build();
    EXPECT_FALSE(service->start());
    // The first two refusals come before the factory is called, so only the third attempt made an
    // engine.
    EXPECT_EQ(enginesMade, 1);
    startFailure.reset();
    build();
    EXPECT_TRUE(service->start());
    // A repeated start() on a running service reports success without starting the updater again,
    // hence one start on the second engine.
    EXPECT_TRUE(service->start());
    EXPECT_EQ(enginesMade, 2); // the failed engine was dropped, the running one kept
    EXPECT_EQ(engine->fakeUpdater.starts, 1);
    // ElementsAre demands the exact list across all four builds, so it also proves that the
    // repeated start() logs nothing.
    EXPECT_THAT(lines,
                ElementsAre("updater off: no feed or update key in this build",
                            "updater off: the current account cannot install updates here (app "
                            "location not writable)",
                            "updater off: start failed: FeedUpdaterErrorDomain 2001: bad key",
                            "updater on: feed updates.example.com, checks every 24 h, "
                            "automatic download"));
}

// start() is not called here: checkNow() tries to start the updater itself and turns each obstacle
// into its own reason. No time is advanced, so reading result() straight away shows that none of
// these checks waits.
TEST_F(UpdateServiceTest, ManualChecksThatCannotRunAnswerAtOnce) {
    build(UpdateConfiguration{});
    EXPECT_EQ(check().result(), ManualUpdateResult::unavailable("not configured"));
    writable = false;
    build();
    EXPECT_EQ(check().result(), ManualUpdateResult::unavailable("location not writable"));
    EXPECT_THAT(lines, Contains("manual check: the current account cannot install updates here "
                                "(app location not writable)"));
    writable = true;
    startFailure = UpdateError::of(UpdateErrorCode::invalidConfiguration, "bad key");
    build();
    EXPECT_EQ(check().result(), ManualUpdateResult::unavailable("updater did not start"));
    EXPECT_EQ(service->activity(), UpdateActivity::unavailable());
}

// The first check begins at 0 s and the second at 30 s, which moves the shared 60 s deadline to 90
// s. At 89 s both still wait; at 90 s both get the same answer.
TEST_F(UpdateServiceTest, WaitingChecksShareOneAnswerAndOneRestartedTimeout) {
    build();
    auto first = check();
    EXPECT_EQ(service->activity(), UpdateActivity::checking());
    EXPECT_EQ(engine->fakeUpdater.backgroundChecks, 1);
    main.advance(30);
    // Marks the engine as busy, so that the second check waits for the running session and does
    // not ask for another background check.
    engine->fakeUpdater.inSession = true;
    auto second = check();
    EXPECT_EQ(engine->fakeUpdater.backgroundChecks, 1); // joined the running session
    main.advance(59);
    EXPECT_FALSE(first.isDone()); // the timeout restarted with the second check
    main.advance(1);
    ASSERT_TRUE(first.isDone());
    ASSERT_TRUE(second.isDone());
    EXPECT_EQ(first.result(), ManualUpdateResult::unavailable("no answer within 60 s"));
    EXPECT_EQ(second.result(), first.result());

    auto third = check();
    send(UpdateEngineEvent::notFound("on the latest version"));
    // The version reported is the service's own currentVersion from build(); the event's text
    // reaches only the log.
    EXPECT_EQ(third.result(), ManualUpdateResult::upToDate("1.0"));
    EXPECT_EQ(service->activity(), UpdateActivity::upToDate("1.0"));
    EXPECT_THAT(lines, Contains("check: no update (on the latest version)"));
    EXPECT_THAT(lines, Contains("manual check result: upToDate(1.0)"));
}

// A manual check is answered as soon as a version is found, before the download is done. If the
// cycle then fails, that answer no longer holds, and the revision callback delivers the
// replacement.
TEST_F(UpdateServiceTest, AFoundVersionIsReportedAsDownloadingAndRevisedWhenTheCycleFails) {
    build();
    ManualUpdateResult revised;
    service->setOnManualResultRevised([&](const ManualUpdateResult& r) { revised = r; });
    auto first = check();
    send(UpdateEngineEvent::found("2.0"));
    EXPECT_EQ(first.result(), ManualUpdateResult::updating("2.0"));
    // The size is 0 until downloadStarted brings the real one, 4096 below.
    EXPECT_EQ(service->activity(), UpdateActivity::downloading("2.0", 0));

    // While the session still runs, a second check answers at once.
    engine->fakeUpdater.inSession = true;
    auto second = check();
    EXPECT_EQ(second.result(), ManualUpdateResult::updating("2.0"));
    EXPECT_EQ(engine->fakeUpdater.backgroundChecks, 1);

    send(UpdateEngineEvent::downloadStarted("2.0", 4096));
    // A failed event is only logged and leaves the activity as it was. The cycleFinished that
    // follows, carrying an error, is what changes the activity and revises the result.
    send(UpdateEngineEvent::failed("download of 2.0: cut short"));
    EXPECT_EQ(service->activity(), UpdateActivity::downloading("2.0", 4096));
    send(UpdateEngineEvent::cycleFinished("FeedUpdaterErrorDomain 3001: cut short"));
    EXPECT_EQ(service->activity(), UpdateActivity::unavailable());
    EXPECT_EQ(revised, ManualUpdateResult::unavailable("FeedUpdaterErrorDomain 3001: cut short"));
    EXPECT_THAT(lines, Contains("downloading 2.0 (4096 bytes)"));
    EXPECT_THAT(lines, Contains("update failed: download of 2.0: cut short"));
    EXPECT_THAT(lines, Contains("activity: downloading(version: \"2.0\", bytes: 4096)"));

    // The found version is forgotten with the cycle.
    auto third = check();
    // inSession is still true, as it was for the second check that got an instant answer. Waiting
    // here therefore shows that the remembered version is gone.
    EXPECT_FALSE(third.isDone());
}

// An install needs three things at once: launcher hidden, no interaction, no panel. The steps
// below leave exactly one of them unmet each time, so each condition is shown to block by itself.
TEST_F(UpdateServiceTest, AHeldUpdateInstallsOnlyWhenHiddenIdleAndNoPanelShows) {
    build();
    bool hidden = false;
    bool interaction = false;
    bool panel = false;
    // The callbacks read the locals by reference, so flipping a flag takes effect at the next
    // install attempt.
    service->setLauncherHidden([&] { return hidden; });
    service->setInteractionInProgress([&] { return interaction; });
    service->setPanelVisible([&] { return panel; });
    // No check has run yet, so start() is what creates the engine that send() needs.
    ASSERT_TRUE(service->start());
    send(UpdateEngineEvent::downloadStarted("2.0", 10));
    send(UpdateEngineEvent::downloaded("2.0"));
    send(UpdateEngineEvent::readyToInstall("2.0"));
    EXPECT_EQ(service->activity(), UpdateActivity::ready("2.0"));
    EXPECT_THAT(activities,
                ElementsAre(UpdateActivity::downloading("2.0", 10),
                            UpdateActivity::preparing("2.0"), UpdateActivity::ready("2.0")));
    EXPECT_THAT(lines, Contains("install of 2.0 deferred (ready): launcherHidden=false "
                                "interaction=false panel=false"));
    EXPECT_EQ(check().result(), ManualUpdateResult::updating("2.0")); // held: at once

    hidden = true;
    panel = true;
    service->installIfAllowed("hidden");
    panel = false;
    interaction = true;
    // A deferred install is tried again every 600 s, and those attempts are logged with the reason
    // "timer".
    main.advance(600);
    EXPECT_THAT(lines, Contains("install of 2.0 deferred (hidden): launcherHidden=true "
                                "interaction=false panel=true"));
    EXPECT_THAT(lines, Contains("install of 2.0 deferred (timer): launcherHidden=true "
                                "interaction=true panel=false"));
    EXPECT_EQ(*engine->installCount, 0);

    interaction = false;
    main.advance(600);
    EXPECT_EQ(*engine->installCount, 1);
    EXPECT_THAT(lines, Contains("installing 2.0 (timer)"));
    // Once installed, neither an explicit request nor two more retry periods may install again.
    service->installIfAllowed("hidden");
    main.advance(1200);
    EXPECT_EQ(*engine->installCount, 1);
    EXPECT_EQ(main.pendingCount(), 0u); // the retry timer ended with the install

    // The relaunch marker stores the wall clock's time as a number of seconds, fraction included.
    // willRelaunch carries no version, so the "2.0" in the log is remembered from the earlier
    // events.
    clock.seconds = 1'700'000'123.5;
    send(UpdateEngineEvent::willRelaunch());
    EXPECT_EQ(defaults.value(UpdateRelaunchMarker::key), base::Json(1'700'000'123.5));
    EXPECT_EQ(lines.back(), "relaunching into 2.0");
}

TEST_F(UpdateServiceTest, ACycleEndingAfterAHeldUpdateLeavesItReady) {
    build();
    ASSERT_TRUE(service->start());
    // With the launcher showing, the ready update is held instead of installed, which is the state
    // the end of the cycle must not disturb.
    service->setLauncherHidden([] { return false; });
    send(UpdateEngineEvent::readyToInstall("2.0"));
    send(UpdateEngineEvent::cycleFinished(std::nullopt));
    EXPECT_EQ(service->activity(), UpdateActivity::ready("2.0"));
}

TEST_F(UpdateServiceTest, QuittingAnswersWaitingChecks) {
    build();
    auto waiting = check();
    service->shutdown();
    // shutdown() settles the waiting check, but its task resumes on the executor and needs this
    // run to finish.
    main.runUntilIdle();
    EXPECT_EQ(waiting.result(), ManualUpdateResult::unavailable("quitting"));
    // Nothing left pending means the check's 60 s timeout was cancelled too.
    EXPECT_EQ(main.pendingCount(), 0u);
}

TEST_F(UpdateServiceTest, TheUpdatedNoticeLastsUntilTheSettingsCloseOrACheckStarts) {
    // The service runs as version 1.0, so a stored notice for 0.9 is out of date and gets removed
    // while the service is built.
    defaults.set(UpdatedNotice::key, "0.9");
    build();
    EXPECT_EQ(service->activity(), UpdateActivity::idle());
    EXPECT_FALSE(defaults.value(UpdatedNotice::key).has_value()); // an older version's notice

    service->noteRelaunchedAfterUpdate();
    EXPECT_EQ(service->activity(), UpdateActivity::updated("1.0"));
    // The defaults survive the rebuild, so the new service finds the notice for its own version
    // there.
    build(); // the next start of the same version still says so, without telling anyone
    EXPECT_EQ(service->activity(), UpdateActivity::updated("1.0"));
    EXPECT_THAT(activities, IsEmpty());
    service->settingsClosed();
    EXPECT_EQ(service->activity(), UpdateActivity::idle());
    EXPECT_FALSE(defaults.value(UpdatedNotice::key).has_value());

    service->noteRelaunchedAfterUpdate();
    // Starting a check ends the notice both in the activity and in the defaults, so a later start
    // would not show it again.
    check();
    EXPECT_EQ(service->activity(), UpdateActivity::checking());
    EXPECT_FALSE(defaults.value(UpdatedNotice::key).has_value());
    service->noteRelaunchedAfterUpdate(); // a running check keeps its state
    EXPECT_EQ(service->activity(), UpdateActivity::checking());
}

// With now at 1000, a marker of 700 is 300 s old and still counts, 699 is 301 s old and does not,
// and 1000.5 lies ahead of now and does not either. A number is removed whatever the verdict, so
// it can count only once; a string is ignored and left in place.
TEST(UpdateRelaunchMarkerTest, CountsOnlyARecentNumber) {
    struct Case {
        base::Json stored;
        bool counts;
        bool removed;
    };
    const Case cases[] = {
        {base::Json(1000.0), true, true},  {base::Json(700.0), true, true},   // 300 s: counts
        {base::Json(699.0), false, true},  {base::Json(1000.5), false, true}, // future
        {base::Json("700"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        MemoryUserDefaults defaults;
        defaults.set(UpdateRelaunchMarker::key, c.stored);
        EXPECT_EQ(UpdateRelaunchMarker(defaults).consume(1000), c.counts);
        EXPECT_EQ(!defaults.value(UpdateRelaunchMarker::key).has_value(), c.removed);
    }
    MemoryUserDefaults empty;
    EXPECT_FALSE(UpdateRelaunchMarker(empty).consume(1000));
}

// These texts also appear in the "activity:" log lines. Quotes inside a value are escaped with a
// backslash, and an activity without values is just its name.
TEST(UpdateActivityTest, DescribesItselfWithLabelledValues) {
    EXPECT_EQ(UpdateActivity::downloading("2.0", 12).description(),
              "downloading(version: \"2.0\", bytes: 12)");
    EXPECT_EQ(UpdateActivity::updated("1.\"5\"").description(),
              "updated(version: \"1.\\\"5\\\"\")");
    EXPECT_EQ(UpdateActivity::unavailable().description(), "unavailable");
}

} // namespace
} // namespace velmora::update
