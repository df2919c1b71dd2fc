/*
 * Runs the real feed updater end to end: a signed feed and archive come from a local HTTP server,
 * and the bundle on disk is compared before and after. A test sets up what is served and calls
 * checkOnce, which builds an engine and drives the main loop on the test's thread until the cycle
 * ends or a relaunch is asked for. The engine's events, log lines and relaunch path gather in the
 * fixture, where the assertions read them. Tests that loop over cases reuse one fixture, so they
 * clear the events and cycleEnded before each check.
 */
#include "storage/MemoryUserDefaults.h"
#include "update/LocalHttpServer.h"
#include "update/UpdateTestKit.h"

#include "base/Clock.h"
#include "base/RunLoopExecutor.h"
#include "base/SerialExecutor.h"
#include "base/TemporaryDirectory.h"
#include "update/FeedUpdateEngine.h"
#include "update/UpdateLocation.h"
#include "update/UpdateService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace velmora::update {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::LocalHttpServer;
using testing::readFile;
using testing::TestSigningKey;
using testing::treeOf;
using testing::writeFile;
using testing::ZipEntry;
using Kind = UpdateEngineEvent::Kind;

// What the installed bundle holds, version 1.0, and what the archive of 2.0 holds.
std::vector<ZipEntry> versionTwo() {
    // Names are relative to the bundle folder. The installed 1.0 has no Frameworks folder, so
    // finding the link there later shows that the new tree is in place.
    return {
        {"Contents/MacOS/velmora", "#!/bin/sh\necho 2.0\n", 0100755},
        {"Contents/Resources/version.txt", "2.0", 0100644},
        {"Contents/Frameworks/libx.so.2", "lib", 0100644},
        {"Contents/Frameworks/libx.so", "libx.so.2", 0120777},
    };
}

// One feed updater over a bundle in a throw-away home, its feed and archive served on
// 127.0.0.1, the loop on this thread and the downloads on a serial executor.
class FeedUpdaterTest : public ::testing::Test {
public:
    void SetUp() override {
        fs::create_directories(applications);
        fs::create_directories(temporary);
        writeFile(bundle / "Contents/MacOS/velmora", "#!/bin/sh\necho 1.0\n", 0755);
        writeFile(bundle / "Contents/Resources/version.txt", "1.0");
        // Taken before any engine exists; tests in which the update must not go in compare the
        // bundle with this listing.
        installedTree = treeOf(bundle);
        archive = testing::zipArchive(versionTwo());
    }

    // The feed's one item: `version` at /update.zip, signed by `signer`.
    base::Json item(const std::string& version, const TestSigningKey& signer) const {
        // Length and signature are computed from `archive` as it is at this moment, so a test that
        // changes the archive has to do so before it calls item.
        return {{"version", version},
                {"url", server.url("/update.zip")},
                {"length", archive.size()},
                {"signature", signer.sign(archive)}};
    }

    void serveFeed(const base::Json& items, const TestSigningKey& signer) {
        // This signature covers the feed and is separate from the one inside each item, so a test
        // can break either and leave the other valid.
        server.serve("/feed.json", {200, testing::signedFeed(items, signer)});
    }

    void serveArchive(LocalHttpServer::Response response) {
        server.serve("/update.zip", std::move(response));
    }

    // Makes the engine, starts its updater and runs one check; a ready update is installed at
    // once, as the update service does when the launcher is hidden and idle.
    void checkOnce() {
        // A new engine replaces the one of an earlier call. When an update is installed,
        // cycleFinished arrives before the relaunch and does not stop the loop, so the run goes on
        // until `relaunched` is set.
        makeEngine();
        engine->updater()->startUpdater();
        engine->updater()->checkForUpdatesInBackground();
        runUntil([this] { return relaunched || cycleEnded; });
    }

    void makeEngine() {
        UpdaterEnvironment environment;
        environment.mainExecutor = &main;
        environment.mainScheduler = &main;
        environment.networkExecutor = &network;
        environment.temporaryRoot = temporary;
        // Only records the program and stops the loop; nothing is started, so the test process
        // carries on and can inspect the swapped bundle.
        environment.relaunch = [this](const fs::path& executable) {
            relaunched = executable;
            main.stop();
        };
        environment.system = {"x86_64", "6.1.0"};
        environment.firstCheckDelay = 3600; // the tests check by hand
        engine = std::make_unique<FeedUpdateEngine>(
            UpdateBundle{bundle, bundle / "Contents/MacOS/velmora", "1.0", server.url("/feed.json"),
                         key.publicKey()},
            std::move(environment), [this](const std::string& line) { lines.push_back(line); });
        engine->setOnEvent([this](const UpdateEngineEvent& event) {
            // Recorded before anything else, because the cycleFinished branch asks eventOf about
            // the events seen so far.
            events.push_back(event);
            if (event.kind == Kind::readyToInstall && installWhenReady) {
                engine->immediateInstall()();
            }
            if (event.kind == Kind::cycleFinished) {
                cycleEnded = true;
                // Two kinds of cycle end the run here: one without a ready update, such as a
                // failure or no newer version, and one whose ready update the test leaves
                // uninstalled.
                if (!installWhenReady || !eventOf(Kind::readyToInstall)) {
                    main.stop(); // otherwise the relaunch ends the run
                }
            }
        });
    }

    // Runs the loop until `done`, or fails the test after half a minute without it.
    template <typename Done> void runUntil(Done done) {
        // The loop can be stopped by other callbacks before `done` holds, so it is run again as
        // long as the watchdog is pending. Once the watchdog has fired it is no longer active and
        // the loop gives up.
        const base::TimerHandle watchdog = main.schedule(30, [this] { main.stop(); });
        while (!done() && watchdog.isActive()) {
            main.run();
        }
        // `main` outlives this call, and a timer left behind could stop a later run in the same
        // test.
        watchdog.cancel();
        ASSERT_TRUE(done()) << "the updater did not finish";
    }

    std::optional<UpdateEngineEvent> eventOf(Kind kind) const {
        // Gives the first event of the kind, as a copy, or nothing if there was none; callers
        // assert on that before they read the event.
        for (const auto& event : events) {
            if (event.kind == kind) {
                return event;
            }
        }
        return std::nullopt;
    }

    // Nothing of a download or an unpacked version is left behind.
    void expectNoLeftovers() const {
        EXPECT_EQ(treeOf(temporary), "");
        // Looks at the folder around the bundle too, so a new or old version left beside
        // Velmora.app is noticed.
        for (const auto& entry : fs::directory_iterator(applications)) {
            EXPECT_EQ(entry.path().filename(), "Velmora.app");
        }
    }

    // Must stay ahead of the three paths below, which are initialised from it in declaration
    // order.
    base::TemporaryDirectory home;
    const fs::path applications = home.path() / "Applications";
    const fs::path bundle = applications / "Velmora.app";
    const fs::path temporary = home.path() / "tmp";
    std::string installedTree;
    std::string archive;
    TestSigningKey key;
    LocalHttpServer server;
    base::RunLoopExecutor main;
    base::SerialExecutor network;
    // Empty until makeEngine runs. The service test moves it out, and the quit test destroys it to
    // bring about the installation.
    std::unique_ptr<FeedUpdateEngine> engine;
    std::vector<UpdateEngineEvent> events;
    std::vector<std::string> lines;
    std::optional<fs::path> relaunched;
    bool cycleEnded = false;
    // Read when an event arrives, so a test has to set it before the loop runs.
    bool installWhenReady = true;
};

TEST_F(FeedUpdaterTest, AGoodUpdateIsSwappedInAndRelaunchedIntoTheNewVersion) {
    // The newest item stands between two others, so taking the first or the last would fail. All
    // three share one archive; only the version in the item sets them apart.
    serveFeed(base::Json::array({item("1.5", key), item("2.0", key), item("0.9", key)}), key);
    serveArchive({200, archive});
    checkOnce();

    // The whole sequence is compared, so an extra, missing or reordered event fails as well. The
    // cycle finishes without a failure before the relaunch is announced.
    EXPECT_EQ(events, (std::vector<UpdateEngineEvent>{
                          UpdateEngineEvent::found("2.0"),
                          UpdateEngineEvent::downloadStarted("2.0", archive.size()),
                          UpdateEngineEvent::downloaded("2.0"),
                          UpdateEngineEvent::readyToInstall("2.0"),
                          UpdateEngineEvent::cycleFinished(std::nullopt),
                          UpdateEngineEvent::willRelaunch(),
                      }));
    EXPECT_THAT(lines, Contains("feedupdater asked to show 2.0 (stage 1); dismissed"));
    // Fatal, since the path is dereferenced below to run the program.
    ASSERT_EQ(relaunched, bundle / "Contents/MacOS/velmora");
    EXPECT_EQ(readFile(bundle / "Contents/Resources/version.txt"), "2.0");
    EXPECT_EQ(fs::read_symlink(bundle / "Contents/Frameworks/libx.so"), "libx.so.2");
    // The program the relaunch runs is the new one.
    std::FILE* program = ::popen(relaunched->c_str(), "r");
    ASSERT_NE(program, nullptr);
    // Zero-filled, so if the program prints nothing the comparison sees an empty string.
    char output[16] = {};
    std::fgets(output, sizeof(output), program);
    ::pclose(program);
    EXPECT_STREQ(output, "2.0\n");
    expectNoLeftovers();
}

TEST_F(FeedUpdaterTest, AVerifiedUpdateThatNoOneInstalledGoesInAsTheProgramQuits) {
    // With this off, the end of the cycle stops the loop while the verified update is still
    // waiting, and the bundle must be untouched at that point.
    installWhenReady = false;
    serveFeed(base::Json::array({item("2.0", key)}), key);
    serveArchive({200, archive});
    checkOnce();
    ASSERT_TRUE(eventOf(Kind::readyToInstall).has_value());
    EXPECT_EQ(treeOf(bundle), installedTree);

    // Destroying the engine stands for quitting: the waiting update is swapped in then, but no
    // relaunch is asked for.
    engine.reset();
    EXPECT_EQ(readFile(bundle / "Contents/Resources/version.txt"), "2.0");
    EXPECT_FALSE(relaunched.has_value());
    expectNoLeftovers();
}

TEST_F(FeedUpdaterTest, AnArchiveThatIsNotTheOneSignedLeavesTheInstallationAlone) {
    const TestSigningKey stranger;
    // `item` makes the feed entry, `response` turns the archive's bytes into what the server
    // sends, and `failure` is a part of the expected text. Keeping the first two apart lets a case
    // spoil the promise or the delivery.
    struct Case {
        const char* what;
        std::function<base::Json(FeedUpdaterTest&)> item;
        std::function<LocalHttpServer::Response(const std::string&)> response;
        const char* failure;
    };
    const auto signedItem = [](FeedUpdaterTest& t) { return t.item("2.0", t.key); };
    const auto whole = [](const std::string& bytes) {
        return LocalHttpServer::Response{200, bytes};
    };
    const Case cases[] = {
        {"a tampered archive", signedItem,
         [](const std::string& bytes) {
             std::string tampered = bytes;
             // Flips one bit and keeps the size, so the length in the feed still matches and the
             // signature has to catch it.
             tampered[tampered.size() / 2] ^= 0x20;
             return LocalHttpServer::Response{200, tampered};
         },
         "signature does not hold for the update key"},
        {"an archive signed with another key",
         [&stranger](FeedUpdaterTest& t) { return t.item("2.0", stranger); }, whole,
         "signature does not hold for the update key"},
        {"an unsigned archive",
         [](FeedUpdaterTest& t) {
             // The field is absent rather than wrong, which has a message of its own.
             base::Json unsigned_ = t.item("2.0", t.key);
             unsigned_.erase("signature");
             return unsigned_;
         },
         whole, "the update archive is not signed"},
        {"a truncated download", signedItem,
         [](const std::string& bytes) {
             // Content-Length is that of the shortened body, so the HTTP exchange looks complete
             // and only the feed's length reveals the missing 100 bytes.
             return LocalHttpServer::Response{200, bytes.substr(0, bytes.size() - 100)};
         },
         "cut short"},
        {"a truncated download without a length", signedItem,
         [](const std::string& bytes) {
             // With no Content-Length the client learns the end of the body only from the closed
             // connection, and again must compare with the feed.
             return LocalHttpServer::Response{200, bytes.substr(0, bytes.size() - 100),
                                              std::nullopt, false};
         },
         "cut short"},
        {"a dropped connection", signedItem,
         [](const std::string& bytes) {
             // Announces the full length but sends half, so the transfer itself breaks off; hence
             // a download error instead of "cut short".
             return LocalHttpServer::Response{200, bytes, std::nullopt, true, bytes.size() / 2};
         },
         "download of 2.0: FeedUpdaterErrorDomain 3001"},
        {"a longer download", signedItem,
         [](const std::string& bytes) {
             return LocalHttpServer::Response{200, bytes + "more"};
         },
         "more than the expected"},
        {"a missing archive", signedItem,
         [](const std::string&) {
             return LocalHttpServer::Response{404, "gone"};
         },
         "HTTP 404"},
        {"an archive without the program",
         [](FeedUpdaterTest& t) {
             // Replaces the archive before item signs it, so length and signature are right and
             // the refusal rests on the content.
             t.archive = testing::zipArchive({{"Contents/Resources/version.txt", "2.0"}});
             return t.item("2.0", t.key);
         },
         whole, "holds no program at Contents/MacOS/velmora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        cycleEnded = false;
        // The last case overwrites `archive`, so each round starts from a fresh one. The item is
        // made before the response because it may change the bytes to be served.
        archive = testing::zipArchive(versionTwo());
        const base::Json offered = c.item(*this);
        // The feed itself is signed with the right key in every case, so the check gets past it
        // and the archive is what fails.
        serveFeed(base::Json::array({offered}), key);
        serveArchive(c.response(archive));
        checkOnce();

        const auto failed = eventOf(Kind::failed);
        ASSERT_TRUE(failed.has_value());
        EXPECT_THAT(failed->text, HasSubstr(c.failure));
        EXPECT_TRUE(eventOf(Kind::cycleFinished)->failure.has_value());
        EXPECT_FALSE(eventOf(Kind::readyToInstall).has_value());
        EXPECT_FALSE(relaunched.has_value());
        EXPECT_EQ(treeOf(bundle), installedTree);
        expectNoLeftovers();
    }
}

TEST_F(FeedUpdaterTest, AFeedThatIsNotSignedWithTheKeyIsRefusedBeforeAnyDownload) {
    const TestSigningKey stranger;
    // The version is edited after signing, at equal length, so the text still parses as before but
    // no longer matches its signature.
    std::string tampered = testing::signedFeed(base::Json::array({item("2.0", key)}), key);
    tampered.replace(tampered.find("2.0"), 3, "3.0");
    const std::string cases[] = {
        testing::signedFeed(base::Json::array({item("2.0", key)}), stranger), tampered,
        "{\"feed\": \"{}\"}", "<rss/>"};
    for (const std::string& feed : cases) {
        SCOPED_TRACE(feed);
        events.clear();
        cycleEnded = false;
        // Served directly, since serveFeed would sign the text and undo the point of the case.
        server.serve("/feed.json", {200, feed});
        serveArchive({200, archive});
        checkOnce();
        ASSERT_TRUE(eventOf(Kind::failed).has_value());
        EXPECT_THAT(eventOf(Kind::failed)->text, HasSubstr("FeedUpdaterErrorDomain 2003"));
        // The server's counts are not cleared between rounds, so zero here covers the earlier
        // cases too.
        EXPECT_EQ(server.requests("/update.zip"), 0);
        EXPECT_EQ(treeOf(bundle), installedTree);
    }
}

TEST_F(FeedUpdaterTest, OlderOrEqualReleasesAreNeverInstalled) {
    struct Case {
        base::Json items;
        const char* reason;
    };
    // With 1.0 installed, a feed that offers only 0.9 gets a different reason from one whose best
    // item equals 1.0 or one that is empty.
    const Case cases[] = {
        {{item("0.9", key)}, "newer than the feed"},
        {{item("1.0", key), item("0.8", key)}, "on the latest version"},
        {base::Json::array(), "on the latest version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        events.clear();
        cycleEnded = false;
        serveFeed(c.items, key);
        serveArchive({200, archive});
        checkOnce();
        // Finding nothing newer is a normal end: cycleFinished carries no failure.
        EXPECT_EQ(events,
                  (std::vector<UpdateEngineEvent>{UpdateEngineEvent::notFound(c.reason),
                                                  UpdateEngineEvent::cycleFinished(std::nullopt)}));
        EXPECT_EQ(server.requests("/update.zip"), 0);
        EXPECT_EQ(treeOf(bundle), installedTree);
    }
}

TEST_F(FeedUpdaterTest, AnUnreachableFeedEndsTheCycleWithTheFailure) {
    checkOnce(); // nothing is served at /feed.json
    // Just the failure and the end of the cycle; the same failure is then expected in both events
    // and in the log.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_THAT(eventOf(Kind::failed)->text, HasSubstr("HTTP 404"));
    EXPECT_THAT(*eventOf(Kind::cycleFinished)->failure, HasSubstr("FeedUpdaterErrorDomain 2002"));
    EXPECT_THAT(lines, Contains(HasSubstr("feedupdater error: FeedUpdaterErrorDomain 2002")));
}

TEST_F(FeedUpdaterTest, StartingRefusesWhatCannotBeUpdatedSafely) {
    struct Case {
        const char* what;
        std::function<void(UpdateBundle&)> change;
    };
    // Each change spoils one field of a valid bundle. The last moves the folder up to
    // Applications, where the program still lies beneath it, so being inside the folder is not
    // enough. Plain HTTP is refused for another host, while the other tests use it on 127.0.0.1.
    const Case cases[] = {
        {"a plain feed elsewhere",
         [](UpdateBundle& b) { b.feedURL = "http://updates.example.com/feed.json"; }},
        {"a key of the wrong size", [](UpdateBundle& b) { b.publicKey = "c2hvcnQ="; }},
        {"no version number", [](UpdateBundle& b) { b.version = "?"; }},
        {"a program outside the bundle",
         [](UpdateBundle& b) { b.executable = b.bundle.parent_path() / "velmora"; }},
        {"no bundle folder", [](UpdateBundle& b) { b.bundle = b.bundle.parent_path(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateBundle target{bundle, bundle / "Contents/MacOS/velmora", "1.0",
                            server.url("/feed.json"), key.publicKey()};
        c.change(target);
        // Built outside the assertion: construction accepts the values, and the refusal has to
        // come from startUpdater.
        FeedUpdateEngine refused(target, UpdaterEnvironment{&main, &main, &network}, {});
        EXPECT_THROW(refused.updater()->startUpdater(), UpdateError);
    }
}

class FixedClock final : public base::WallClock {
public:
    // A constant time makes the stored relaunch marker predictable: exactly 1000.0 at the end of
    // the service test.
    base::WallTime now() const override { return base::WallTime(std::chrono::seconds(1000)); }
};

TEST_F(FeedUpdaterTest, TheServiceInstallsAManualCheckFoundUpdateWhenTheLauncherHides) {
    serveFeed(base::Json::array({item("2.0", key)}), key);
    serveArchive({200, archive});
    storage::MemoryUserDefaults defaults;
    FixedClock clock;
    bool hidden = false;
    UpdateService::Params params;
    params.currentVersion = "1.0";
    params.configuration =
        UpdateConfiguration::fromEntries(server.url("/feed.json"), key.publicKey());
    params.makeEngine = [this]() -> std::unique_ptr<UpdateEngine> {
        // The fixture's handler installs through `engine`, which is empty once it has been moved
        // to the service, so installing from there is switched off first.
        installWhenReady = false;
        makeEngine();
        return std::move(engine);
    };
    params.isLocationWritable = [this] { return UpdateLocation::isWritable(bundle); };
    params.log = [this](const std::string& line) { lines.push_back(line); };
    UpdateService service(std::move(params), defaults, main, clock);
    service.setLauncherHidden([&] { return hidden; });
    // The service hears the engine's events now; each change of its activity lets the test look.
    service.setOnActivityChanged([this] { main.stop(); });

    auto result = base::startTask(main, service.checkNow());
    // The manual check may answer before the update is ready, so both conditions are awaited; an
    // activity change that comes too early just leads runUntil to run the loop again.
    runUntil([&] { return result.isDone() && service.activity() == UpdateActivity::ready("2.0"); });
    EXPECT_EQ(result.result(), ManualUpdateResult::updating("2.0"));
    EXPECT_EQ(service.activity(), UpdateActivity::ready("2.0"));
    EXPECT_EQ(treeOf(bundle), installedTree);

    // Set before the call, because the service reads this variable through the callback given to
    // setLauncherHidden. Until now it was false and the bundle stayed as installed.
    hidden = true;
    service.installIfAllowed("hidden");
    runUntil([&] { return relaunched.has_value(); });
    EXPECT_EQ(readFile(bundle / "Contents/Resources/version.txt"), "2.0");
    EXPECT_EQ(defaults.value(UpdateRelaunchMarker::key), base::Json(1000.0));
    EXPECT_THAT(lines, Contains("relaunching into 2.0"));
    // The marker was written at 1000, so this consumes it as a launch ten seconds later.
    EXPECT_TRUE(UpdateRelaunchMarker(defaults).consume(1010));
}

} // namespace
} // namespace velmora::update
