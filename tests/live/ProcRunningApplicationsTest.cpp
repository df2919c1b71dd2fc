/*
 * Lays out bundles and fake process entries in a temporary folder, then checks which bundles a
 * scan of those entries reports as running. A process counts by the target of its exe link or,
 * when an interpreter runs a script, by the script's path among its arguments. The result has two
 * sets, locations and bundle identifiers, and a bundle can be in the first without being in the
 * second. The last test starts a real script and scans the live process table instead.
 */
#include "live/ProcRunningApplications.h"

#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"
#include "live/DetachedProcess.h"
#include "live/LinuxTesting.h"

#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

TEST(ProcRunningApplicationsTest, FindsBundlesOfExecutablesAndOfInterpretedScripts) {
    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    const fs::path apps = folder.path() / "Applications";
    testing::makeBundle(apps / "Native.app", "native", "#!/bin/sh\n", "com.example.native");
    testing::makeBundle(apps / "Script.app", "script", "#!/bin/sh\n");
    testing::makeBundle(apps / "Outer.app/Contents/Helpers/Helper.app", "helper", "#!/bin/sh\n");
    testing::makeBundle(apps / "Idle.app", "idle", "#!/bin/sh\n");

    const fs::path proc = folder.path() / "proc";
    // Fakes one process entry. The exe link may dangle, since create_symlink does not check its
    // target, and cmdline is written byte for byte, so NUL bytes between arguments survive.
    auto process = [&](const std::string& pid, const fs::path& exe, const std::string& cmdline) {
        fs::create_directories(proc / pid);
        fs::create_symlink(exe, proc / pid / "exe");
        std::ofstream(proc / pid / "cmdline") << cmdline;
    };
    // The explicit length 7 is six letters plus the closing NUL, which a plain literal would lose.
    process("10", apps / "Native.app/Contents/MacOS/native", std::string("native\0", 7));
    using namespace std::string_literals;
    // Without the s suffix the literal would end at its NUL, and the two arguments would run
    // together as one path. The exe link names the shell, so the second argument is what leads to
    // Script.app.
    process("11", "/bin/sh", "/bin/sh\0"s + (apps / "Script.app/Contents/MacOS/script").string());
    // A helper nested in another bundle makes both count. The empty cmdline leaves the exe link as
    // the evidence.
    process("12", apps / "Outer.app/Contents/Helpers/Helper.app/Contents/MacOS/helper", "");
    // An argument that points into a bundle is not enough: this one names Idle.app's Info.plist,
    // not its executable, so Idle.app must stay out of the result.
    process("13", "/usr/bin/vi",
            "vi\0-n\0-R\0"s + (apps / "Idle.app/Contents/Info.plist").string());
    fs::create_directories(proc / "self");
    fs::create_directories(proc / "sys");

    const auto running = ProcRunningApplications(live, proc).runningApplications();
    EXPECT_EQ(running.urls,
              (std::set<fs::path>{apps / "Native.app", apps / "Script.app", apps / "Outer.app",
                                  apps / "Outer.app/Contents/Helpers/Helper.app"}));
    EXPECT_EQ(running.bundleIDs, (std::set<std::string>{"com.example.native"}));
}

TEST(ProcRunningApplicationsTest, ABundleWithACraftedInfoPlistCountsByItsLocation) {
    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    const fs::path bundle = folder.path() / "Applications" / "Crafted.app";
    testing::makeBundle(bundle, "crafted", "#!/bin/sh\n", "com.example.crafted");
    fs::copy_file(fs::path(VELMORA_CATALOG_FIXTURES) / "info-plist-nul-key.bplist",
                  bundle / "Contents" / "Info.plist", fs::copy_options::overwrite_existing);
    const fs::path proc = folder.path() / "proc";
    fs::create_directories(proc / "10");
    fs::create_symlink(bundle / "Contents/MacOS/crafted", proc / "10" / "exe");
    std::ofstream(proc / "10" / "cmdline") << "crafted";

    const auto running = ProcRunningApplications(live, proc).runningApplications();
    EXPECT_EQ(running.urls, std::set<fs::path>{bundle});
    // The location still counts, but the replaced Info.plist yields no identifier.
    EXPECT_TRUE(running.bundleIDs.empty());
}

TEST(ProcRunningApplicationsTest, SeesALiveScriptBundle) {
    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    const fs::path bundle = fs::canonical(folder.path()) / "Sleeper.app";
    const fs::path pidFile = folder.path() / "pid";
    // The pid is written under another name and then renamed, so the loop below finds either no
    // pid file or a complete one. The sleep keeps the process alive during the scan.
    testing::makeBundle(bundle, "sleeper",
                        "#!/bin/sh\necho $$ > '" + pidFile.string() + ".tmp'\nmv '" +
                            pidFile.string() + ".tmp' '" + pidFile.string() + "'\nsleep 30\n");
    const fs::path executable = bundle / "Contents/MacOS/sleeper";
    DetachedProcess::spawn(executable, {executable.string()});
    std::string pid;
    // Waits at most 1000 times 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && pid.empty(); ++i) {
        pid = testing::readFile(pidFile);
        if (pid.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_FALSE(pid.empty());
    // With no folder given, the scan covers the machine's own processes, so the check asks for
    // this bundle alone instead of comparing the whole set.
    const auto running = ProcRunningApplications(live).runningApplications();
    // The script and its sleep share the session's process group.
    ::kill(-::getpgid(std::stoi(pid)), SIGKILL);
    EXPECT_EQ(running.urls.count(bundle), 1u);
}

} // namespace
} // namespace velmora::live
