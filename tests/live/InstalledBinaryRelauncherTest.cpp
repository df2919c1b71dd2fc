/*
 * Tests the relauncher by letting a forked child replace itself with a small shell script that
 * writes down what it received. The parent waits for the child and reads the report. The other
 * tests cover paths that cannot be started and the path of the running binary.
 */
#include "live/InstalledBinaryRelauncher.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "live/LinuxTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

// The script below spells this number out in its /proc path, so both have to change together.
constexpr int kStrayDescriptor = 57;

// A program that reports its arguments, one variable of its environment and whether
// kStrayDescriptor reached it.
fs::path writeReporter(const fs::path& folder) {
    // The space in the folder's name shows that the path reaches exec as a whole.
    const fs::path program = folder / "new version" / "velmora";
    fs::create_directories(program.parent_path());
    // The file is closed by the end of the statement; executing a file still open for writing
    // would fail with ETXTBSY.
    std::ofstream(program)
        << "#!/bin/sh\n"
           "if [ -e /proc/$$/fd/57 ]; then fd=open; else fd=closed; fi\n"
           "echo \"$0|$#|$VELMORA_RELAUNCH_PROBE|$fd\" > \"$(dirname \"$0\")/report\"\n";
    ::chmod(program.c_str(), 0755);
    return program;
}

TEST(InstalledBinaryRelauncherTest, ReplacesTheProcessWithTheBinaryAndNothingElse) {
    const base::TemporaryDirectory folder;
    const fs::path program = writeReporter(folder.path());
    InstalledBinaryRelauncher relauncher(program);
    EXPECT_FALSE(relauncher.relaunchIfRequested().has_value()); // nothing asked for
    ::setenv("VELMORA_RELAUNCH_PROBE", "kept", 1);

    // A successful relaunch never returns, so it has to happen in a child. The child leaves
    // through _exit() on every path, which keeps it from running on as a second copy of the test
    // program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The stray descriptor stands for any a run leaves open without close-on-exec.
        int pipeEnds[2] = {-1, -1};
        // dup2() leaves close-on-exec off on the copy, so the descriptor would reach the script
        // unless the relauncher deals with it.
        if (::pipe(pipeEnds) != 0 || ::dup2(pipeEnds[0], kStrayDescriptor) < 0) {
            ::_exit(98);
        }
        try {
            relauncher.request();
        } catch (...) {
            ::_exit(97);
        }
        relauncher.relaunchIfRequested();
        ::_exit(99); // only when the exec failed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::unsetenv("VELMORA_RELAUNCH_PROBE");
    ASSERT_TRUE(WIFEXITED(status));
    // 0 is the script's own status; 97, 98 and 99 name the step at which the child gave up.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing::readFile(program.parent_path() / "report"),
              program.string() + "|0|kept|closed\n");
}

TEST(InstalledBinaryRelauncherTest, RefusesWhatCannotBeStartedAndAsksForNothing) {
    const base::TemporaryDirectory folder;
    const fs::path plain = folder.path() / "plain";
    std::ofstream(plain) << "#!/bin/sh\n";
    ::chmod(plain.c_str(), 0644);
    // The folder needs its own case because it usually carries execute bits, so a check of
    // permissions alone would accept it.
    for (const fs::path& path : {plain, folder.path(), folder.path() / "missing"}) {
        InstalledBinaryRelauncher relauncher(path);
        EXPECT_THROW(relauncher.request(), base::SystemError) << path;
        EXPECT_FALSE(relauncher.isRequested());
        EXPECT_FALSE(relauncher.relaunchIfRequested().has_value());
    }
}

TEST(InstalledBinaryRelauncherTest, KnowsTheBinaryThisProcessRuns) {
    const auto running = InstalledBinaryRelauncher::runningExecutable();
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->is_absolute());
    // Bound to the name of the test executable, and has to follow if that is renamed.
    EXPECT_EQ(running->filename(), "live_tests");
}

} // namespace
} // namespace velmora::live
