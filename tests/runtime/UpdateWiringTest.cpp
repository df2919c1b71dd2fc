/*
 * Runs the whole runtime against a local update server and checks when a found update is
 * installed, put off or never looked for. The fixture writes a 1.0 bundle to disk and serves a
 * signed 2.0 archive; a test then starts the runtime, moves the clock of the main executor by
 * hand, and reads the outcome from the bundle on disk, the recorded relaunch and the log. Time
 * passes only through advance, so delays of seconds or a minute are exact and cost no waiting.
 * Reading the log shuts the runtime down, so that step comes last for a given runtime.
 */
#include "runtime/RuntimeTesting.h"

#include "storage/FileUserDefaults.h"
#include "update/LocalHttpServer.h"
#include "update/UpdateRelaunchMarker.h"
#include "update/UpdateTestKit.h"
#include "update/UpdatedNotice.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using update::testing::LocalHttpServer;
using update::testing::readFile;
using update::testing::writeFile;

// A run of version 1.0 installed as a bundle of its own, whose feed on 127.0.0.1 offers 2.0.
class UpdateWiringTest : public RuntimeHarness {
protected:
    UpdateWiringTest() {
        writeFile(program, "#!/bin/sh\necho 1.0\n", 0755);
        writeFile(bundleFolder / "Contents/Resources/version.txt", "1.0");
        // The archive has to be complete before the feed item is made, because the item's length
        // and signature are computed from these very bytes. Its modes carry the regular-file bit
        // 0100000 beside the permissions, unlike the plain 0755 given to writeFile.
        archive = update::testing::zipArchive({
            {"Contents/MacOS/velmora", "#!/bin/sh\necho 2.0\n", 0100755},
            {"Contents/Resources/version.txt", "2.0", 0100644},
        });
        const base::Json item = {{"version", "2.0"},
                                 {"url", server.url("/update.zip")},
                                 {"length", archive.size()},
                                 {"signature", key.sign(archive)}};
        server.serve("/feed.json",
                     {200, update::testing::signedFeed(base::Json::array({item}), key)});
        server.serve("/update.zip", {200, archive});
    }

    // Starts from the harness's platform and replaces only what updating needs. version is read at
    // the time of the call, so a test that changes it must do so before startUpdating. The
    // relaunch hook just notes the path, so no program is started.
    RuntimePlatform updatingPlatform() {
        RuntimePlatform updating = platform();
        updating.bundle.shortVersion = version;
        updating.bundle.updateFeedURL = server.url("/feed.json");
        updating.bundle.updatePublicKey = key.publicKey();
        updating.updates.executable = program;
        updating.updates.relaunch = [this](const fs::path& executable) { relaunched = executable; };
        return updating;
    }

    void startUpdating() {
        runtime = std::make_unique<AppRuntime>(updatingPlatform());
        bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
        // The bootstrap is a task on the main executor and makes no headway until the executor is
        // run.
        main.runUntilIdle();
        ASSERT_TRUE(runtime->isBootstrapped());
    }

    // The engine's first scheduled check comes a minute after the start.
    void runFirstCheck() {
        main.advance(60);
        // Reaching the minute only makes the check due; running until idle lets the work that
        // follows from it finish too.
        main.runUntilIdle();
    }

    // toggle only begins the change; the long tick carries it to its end, so the state is fully
    // visible and not somewhere in between.
    void show() {
        runtime->display().toggle();
        runtime->display().tick(10);
        ASSERT_TRUE(runtime->display().state().isVisible());
    }
    void hide() {
        runtime->display().toggle();
        runtime->display().tick(10);
        ASSERT_TRUE(runtime->display().state().isHidden());
    }

    // Opens the defaults under the test's own home, where the runtime leaves its relaunch marker
    // and looks for the updated notice. The bundle identifier is dereferenced unchecked, so the
    // test program must have one.
    storage::FileUserDefaults standardDefaults() {
        return storage::FileUserDefaults(files, home.path() / ".config",
                                         *BundleInfo::mainBundle().bundleIdentifier);
    }

    // Reads the file in the bundle and does not ask the runtime, so "2.0" here means that the
    // bundle on disk was really replaced.
    std::string installedVersion() const {
        return readFile(bundleFolder / "Contents/Resources/version.txt");
    }

    // The lines logged in the `update` category.
    std::vector<std::string> updateLines() {
        // Ends the runtime before the log is read, so nothing more can be driven through it
        // afterwards.
        runtime->shutdown();
        std::vector<std::string> lines;
        for (const std::string& line : linesOf(dayFile())) {
            const std::size_t start = line.find(" [update] ");
            if (start != std::string::npos) {
                // The marker " [update] " is 10 characters long with its two spaces, so the kept
                // text starts right after it, for example "relaunching into 2.0".
                lines.push_back(line.substr(start + 10));
            }
        }
        return lines;
    }

    // program is derived from bundleFolder, so the order of these two matters.
    const fs::path bundleFolder = home.path() / "Programs" / "Velmora.app";
    const fs::path program = bundleFolder / "Contents/MacOS/velmora";
    std::optional<std::string> version = "1.0";
    update::testing::TestSigningKey key;
    LocalHttpServer server;
    std::string archive;
    // Stays empty until the runtime asks for a relaunch.
    std::optional<fs::path> relaunched;
};

TEST_F(UpdateWiringTest, AnUpdateFoundWhileTheLauncherIsHiddenInstallsAndRelaunchesAtOnce) {
    // The launcher is never shown here, so nothing stands in the way once the update is ready and
    // no hide is needed to trigger the install.
    startUpdating();
    runFirstCheck();

    EXPECT_EQ(installedVersion(), "2.0");
    EXPECT_EQ(relaunched, program);
    EXPECT_TRUE(standardDefaults().value(update::UpdateRelaunchMarker::key).has_value());
    const std::vector<std::string> lines = updateLines();
    EXPECT_THAT(lines,
                Contains("updater on: feed 127.0.0.1, checks every 24 h, automatic download"));
    EXPECT_THAT(lines, Contains("installing 2.0 (ready)"));
    EXPECT_THAT(lines, Contains("relaunching into 2.0"));
}

TEST_F(UpdateWiringTest, EachHideOffersTheInstallTwoSecondsLaterAndAnEditDraftHoldsItBack) {
    startUpdating();
    show();
    runFirstCheck();
    EXPECT_EQ(runtime->updates()->activity(), update::UpdateActivity::ready("2.0"));

    runtime->coordinator()->beginEdit();
    // Counted from the first hide, the hides fall at 0, 0.5 and 1.0 s and their offers at 2.0, 2.5
    // and 3.0 s. The loop ends at 1.5 s, and the 2.0 s after it lead to 3.5 s, past the last
    // offer.
    for (int i = 0; i < 3; ++i) {
        hide();
        main.advance(0.5);
        show();
    }
    main.advance(2.0); // past the offer of the last hide, 2 s after it
    EXPECT_EQ(installedVersion(), "1.0");

    runtime->coordinator()->cancelEdit();
    main.runUntilIdle();
    hide();
    // 1.9 s is just short of the two-second delay and the next 0.2 s cross it, which pins the
    // delay between 1.9 and 2.1 s.
    main.advance(1.9);
    EXPECT_EQ(installedVersion(), "1.0");
    main.advance(0.2);
    main.runUntilIdle();
    EXPECT_EQ(installedVersion(), "2.0");
    EXPECT_EQ(relaunched, program);

    const std::vector<std::string> lines = updateLines();
    // This line dates from the moment the download was ready, when the launcher was shown but no
    // edit had begun, hence interaction=false.
    EXPECT_THAT(lines, Contains("install of 2.0 deferred (ready): launcherHidden=false "
                                "interaction=false panel=false"));
    std::vector<std::string> offers;
    for (const std::string& line : lines) {
        // The word in parentheses is what prompted the attempt. The parentheses keep the "(ready)"
        // line out, although it contains "launcherHidden".
        if (line.find("(hidden)") != std::string::npos) {
            offers.push_back(line);
        }
    }
    // The three offers of the edit found the launcher shown again or the draft open.
    ASSERT_THAT(offers, SizeIs(4));
    EXPECT_THAT(std::vector<std::string>(offers.begin(), offers.begin() + 3),
                Each(HasSubstr("interaction=true")));
    EXPECT_EQ(offers.back(), "installing 2.0 (hidden)");
}

TEST_F(UpdateWiringTest, TheUpdatedNoticeAndTheVersionComeFromTheBundleAndTheDefaults) {
    struct Case {
        const char* what;
        std::optional<std::string> version;
        std::optional<std::string> notice;
        update::UpdateActivity activity;
        // Tells whether the notice is still stored after the start: one for the running version
        // stays, while one for another version is removed.
        bool noticeKept;
    };
    const Case cases[] = {
        {"this version's notice", "1.0", "1.0", update::UpdateActivity::updated("1.0"), true},
        {"an older version's notice", "1.0", "0.9", update::UpdateActivity::idle(), false},
        {"no notice", "1.0", std::nullopt, update::UpdateActivity::idle(), false},
        {"no version", std::nullopt, std::nullopt, update::UpdateActivity::idle(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's runtime is reused across cases, so the previous one is shut down and its
        // queued work drained before the next is built.
        if (runtime) {
            runtime->shutdown();
            main.runUntilIdle();
            runtime.reset();
        }
        version = c.version;
        storage::FileUserDefaults defaults = standardDefaults();
        // The first case leaves its notice stored, so the key is cleared before each case sets its
        // own.
        defaults.remove(update::UpdatedNotice::key);
        if (c.notice) {
            defaults.set(update::UpdatedNotice::key, *c.notice);
        }
        startUpdating();
        EXPECT_EQ(runtime->updates()->activity(), c.activity);
        EXPECT_EQ(runtime->updates()->currentVersion(), c.version.value_or("?"));
        EXPECT_EQ(defaults.value(update::UpdatedNotice::key).has_value(), c.noticeKept);
    }
    // This failure comes from the last case, the only one without a version, where "?" takes the
    // place of the number.
    EXPECT_THAT(updateLines(), Contains("updater off: start failed: FeedUpdaterErrorDomain 2001: "
                                        "the running version is not a version number: ?"));
}

TEST_F(UpdateWiringTest, AProgramOutsideABundleOrAnUnconfiguredBuildRunsWithoutUpdating) {
    start(); // the build's own bundle names no feed
    EXPECT_THAT(updateLines(), Contains("updater off: no feed or update key in this build"));

    runtime.reset();
    writeFile(home.path() / "bin" / "velmora", "#!/bin/sh\n", 0755);
    // Feed and key are configured here, so the only thing left to switch updating off is where the
    // program lies. The request count shows that the feed is not even asked for after the first
    // check's time has passed.
    RuntimePlatform loose = updatingPlatform();
    loose.updates.executable = home.path() / "bin" / "velmora";
    runtime = std::make_unique<AppRuntime>(std::move(loose));
    bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
    main.runUntilIdle();
    runFirstCheck();
    EXPECT_EQ(server.requests("/feed.json"), 0);
    EXPECT_THAT(updateLines(),
                Contains("updater off: the current account cannot install updates here (app "
                         "location not writable)"));
}

TEST_F(UpdateWiringTest, ShutdownAnswersAWaitingCheck) {
    startUpdating();
    auto check = base::startTask(main, runtime->updates()->checkNow());
    // Exactly one step: running until idle would let the check go on to an answer of its own, and
    // the shutdown would find nothing waiting.
    main.runOne(); // the check now waits for the engine, whose session is queued
    runtime->shutdown();
    main.runUntilIdle();
    ASSERT_TRUE(check.isDone());
    EXPECT_EQ(check.result(), update::ManualUpdateResult::unavailable("quitting"));
}

} // namespace
} // namespace velmora::runtime::testing
