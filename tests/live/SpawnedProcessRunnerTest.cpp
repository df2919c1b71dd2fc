#include "live/SpawnedProcessRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

namespace velmora::live {
namespace {

TEST(SpawnedProcessRunnerTest, RunsTheProgramWithTheStandardDescriptorsOnly) {
    // A descriptor the launcher holds open without close-on-exec, at a number no shell uses.
    constexpr int leaked = 57;
    ASSERT_EQ(::dup2(STDERR_FILENO, leaked), leaked);
    SpawnedProcessRunner runner;
    EXPECT_EQ(runner.run({"/bin/sh", "-c", "[ -e /proc/$$/fd/57 ] && exit 3; exit 0"}), 0);
    EXPECT_EQ(runner.run({"/bin/sh", "-c", "[ -e /proc/$$/fd/2 ] && exit 3; exit 0"}), 3);
    EXPECT_EQ(runner.run({"/bin/sh", "-c", "kill -TERM $$"}), 128 + SIGTERM);
    ::close(leaked);
}

} // namespace
} // namespace velmora::live
