/*
 * Checks how an application bundle is opened: its Info.plist names an executable, which must lie
 * inside the bundle and be a runnable file. The fixture drives the opener's asynchronous result to
 * its end and turns a failure into its reason text, so the refusal tests compare strings. One test
 * goes through the launcher instead, which reports an unknown identifier at once and a failed
 * start after the executor has run.
 */
#include "live/WorkspaceApplicationOpener.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"
#include "features/launching/ApplicationLauncher.h"
#include "live/LinuxTesting.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using core::LauncherError;
using testing::makeBundle;

class OpenerTest : public ::testing::Test {
protected:
    core::AppRecord record(const fs::path& bundle) {
        core::AppRecord app;
        // The identifier names another place on purpose: only the location counts.
        app.id = "path:" + (folder.path() / "Elsewhere.app").string();
        app.url = bundle;
        app.displayName = bundle.stem().string();
        return app;
    }
    void open(const fs::path& bundle) {
        base::ManualExecutor executor;
        // Runs the executor until the opening is done. An error comes out here as an exception,
        // which failureOf relies on.
        base::runToCompletion(executor, opener.open(record(bundle)));
    }
    // Returns "opened" when nothing is thrown, so an unexpected success shows as a mismatch with
    // the expected reason. Exceptions of other types pass through and fail the test.
    std::string failureOf(const fs::path& bundle) {
        try {
            open(bundle);
        } catch (const LauncherError& error) {
            EXPECT_EQ(error.kind(), LauncherError::Kind::launchFailed);
            return error.reason();
        }
        return "opened";
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem fileSystem;
    WorkspaceApplicationOpener opener{fileSystem};
};

TEST_F(OpenerTest, OpeningASampleApplicationRunsItsExecutable) {
    const fs::path marker = folder.path() / "marker";
    const fs::path bundle = folder.path() / "Sample Notes.app";
    // The script appends its working directory to the marker file. The single quotes keep the
    // marker path one word for the shell, and the doubled backslash leaves the newline for printf
    // to expand.
    makeBundle(bundle, "notes",
               "#!/bin/sh\nprintf 'opened %s\\n' \"$(pwd)\" >> '" + marker.string() + "'\n");
    // The place named by the identifier exists but has no executable, so opening by identifier
    // would leave the marker unwritten.
    fs::create_directories(folder.path() / "Elsewhere.app");

    open(bundle);
    // The script runs on its own after open() returns, so the marker has to be waited for. The "/"
    // shows that it starts in the root folder.
    EXPECT_TRUE(testing::waitForContents(marker, "opened /\n"));
}

TEST_F(OpenerTest, TheLauncherReportsAMissingAndAFailingApplication) {
    const fs::path bundle = folder.path() / "Broken.app";
    // The script file itself exists, but the interpreter in its first line does not. Starting it
    // then fails with "No such file or directory", the reason expected below.
    makeBundle(bundle, "broken", "#!/nonexistent/interpreter\n");
    base::ManualExecutor executor;
    core::CatalogSnapshot snapshot{1, {record(bundle)}};
    std::vector<LauncherError> unavailable;
    std::vector<LauncherError> failed;
    launching::ApplicationLauncher launcher(
        executor, [&] { return snapshot; },
        std::make_shared<WorkspaceApplicationOpener>(fileSystem), {}, {},
        [&](const LauncherError& error) { unavailable.push_back(error); },
        [&](const core::AppRecord&, const LauncherError& error) { failed.push_back(error); });

    EXPECT_FALSE(launcher.open("bundle:com.example.gone").has_value());
    ASSERT_EQ(unavailable.size(), 1u);
    EXPECT_EQ(unavailable[0], LauncherError::missingApplication("bundle:com.example.gone"));

    // A known identifier yields a value even though its start will fail; the failure arrives
    // through the callback during runUntilIdle.
    ASSERT_TRUE(launcher.open(snapshot.apps[0].id).has_value());
    executor.runUntilIdle();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], LauncherError::launchFailed("No such file or directory"));
}

TEST_F(OpenerTest, ABundleWithACraftedBinaryInfoPlistIsRefused) {
    const fs::path bundle = folder.path() / "Crafted.app";
    makeBundle(bundle, "crafted", "#!/bin/sh\n");
    fs::copy_file(fs::path(VELMORA_CATALOG_FIXTURES) / "info-plist-nul-key.bplist",
                  bundle / "Contents" / "Info.plist", fs::copy_options::overwrite_existing);
    // The executable's name comes from the Info.plist, so one that cannot be parsed stops the
    // opening.
    EXPECT_EQ(failureOf(bundle), "the bundle's Info.plist is not a property list");
}

TEST_F(OpenerTest, RefusesExecutablesThatAreMissingOrLeaveTheBundle) {
    // This script can be run, so Linked.app is refused for where its link leads and not for a
    // missing permission.
    const fs::path outside = folder.path() / "outside.sh";
    std::ofstream(outside) << "#!/bin/sh\n";
    ::chmod(outside.c_str(), 0755);

    const fs::path noPlist = folder.path() / "NoPlist.app";
    fs::create_directories(noPlist / "Contents" / "MacOS");
    const fs::path noName = folder.path() / "NoName.app";
    makeBundle(noName, "", "");
    const fs::path climbing = folder.path() / "Climbing.app";
    makeBundle(climbing, "../../outside.sh", "");
    const fs::path dots = folder.path() / "Dots.app";
    // ".." contains no separator, so looking for slashes would not catch it; as a path it would
    // lead to the Contents folder.
    makeBundle(dots, "..", "");
    const fs::path linked = folder.path() / "Linked.app";
    // The empty script text leaves no file at MacOS/run. That makes room for the link here and the
    // folder further down, while Missing.app stays without one.
    makeBundle(linked, "run", "");
    fs::create_symlink(outside, linked / "Contents" / "MacOS" / "run");
    const fs::path missing = folder.path() / "Missing.app";
    makeBundle(missing, "run", "");
    const fs::path folderExecutable = folder.path() / "Folder.app";
    makeBundle(folderExecutable, "run", "");
    fs::create_directories(folderExecutable / "Contents" / "MacOS" / "run");
    // A proper script that then gets mode 0644, so the missing execute permission is what stops
    // it.
    const fs::path notExecutable = folder.path() / "Plain.app";
    makeBundle(notExecutable, "run", "#!/bin/sh\n");
    ::chmod((notExecutable / "Contents" / "MacOS" / "run").c_str(), 0644);

    struct Case {
        fs::path bundle;
        std::string reason;
    };
    // "No such file or directory" and "Permission denied" are the system's error texts; the other
    // reasons are the opener's own.
    const Case cases[] = {
        {folder.path() / "Gone.app", "No such file or directory"},
        {noPlist, "No such file or directory"},
        {noName, "the bundle names no executable"},
        {climbing, "the bundle's executable name is not a file name"},
        {dots, "the bundle's executable name is not a file name"},
        {linked, "the executable lies outside the bundle"},
        {missing, "No such file or directory"},
        {folderExecutable, "the executable is not a regular file"},
        {notExecutable, "Permission denied"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(c.bundle), c.reason) << c.bundle;
    }
    // A link that stays inside the bundle is fine.
    const fs::path inner = folder.path() / "Inner.app";
    makeBundle(inner, "real", "#!/bin/sh\n");
    // The relative target is resolved from the link's own folder, so alias leads to the file
    // beside it.
    fs::create_symlink("real", inner / "Contents" / "MacOS" / "alias");
    // Replaces the Info.plist that named "real", so that the link becomes the bundle's executable.
    std::ofstream(inner / "Contents" / "Info.plist") << testing::infoPlist("alias");
    // The opener returns the resolved file, not the link. The expected side is made canonical too,
    // in case the temporary folder is itself reached through a symlink.
    EXPECT_EQ(opener.executable(inner), fs::canonical(inner / "Contents" / "MacOS" / "real"));
}

} // namespace
} // namespace velmora::live
