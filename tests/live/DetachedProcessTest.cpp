/*
 * Checks that a detached program does not inherit a descriptor the launcher left open. The test
 * leaks one on purpose, then spawns a shell script for each case that looks for it and writes the
 * answer to a marker file. The cases take away first close_range and then the descriptor listing
 * too, so that the fallbacks are exercised as well.
 */
#include "live/DetachedProcess.h"

#include "base/TemporaryDirectory.h"
#include "live/LinuxTesting.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

// A kernel without close_range, or one that refuses its flag.
int missingCloseRange(unsigned int, unsigned int, int) {
    errno = ENOSYS;
    return -1;
}

TEST(DetachedProcessTest, NoDescriptorReachesTheProgramWhateverTheKernelOffers) {
    // A descriptor the launcher holds open without close-on-exec, at a number no shell uses.
    constexpr int leaked = 57;
    // dup2 leaves close-on-exec off on the copy, so exec alone would pass it on.
    ASSERT_EQ(::dup2(STDERR_FILENO, leaked), leaked);
    ASSERT_EQ(::fcntl(leaked, F_GETFD) & FD_CLOEXEC, 0);

    struct Case {
        const char* name;
        InheritedDescriptors descriptors;
    };
    InheritedDescriptors withoutCloseRange = InheritedDescriptors::ofThisProcess();
    withoutCloseRange.closeRange = &missingCloseRange;
    InheritedDescriptors withoutListing = withoutCloseRange;
    withoutListing.listing = "/nonexistent/fd";
    const Case cases[] = {
        {"close_range", InheritedDescriptors::ofThisProcess()},
        {"the /proc listing", withoutCloseRange},
        {"every number up to the limit", withoutListing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::TemporaryDirectory folder;
        const fs::path marker = folder.path() / "marker";
        const fs::path program = folder.path() / "program";
        // $$ is the shell's own process id, so the script inspects what it was itself given. The
        // temporary stream closes at the end of this statement; Linux refuses to execute a file
        // still open for writing.
        std::ofstream(program) << "#!/bin/sh\nif [ -e /proc/$$/fd/" << leaked
                               << " ]; then echo inherited; else echo closed; fi > '"
                               << marker.string() << "'\n";
        ::chmod(program.c_str(), 0755);

        DetachedProcess::spawn(program, {program.string()}, c.descriptors);
        EXPECT_TRUE(testing::waitForContents(marker, "closed\n")) << testing::readFile(marker);
    }
    ::close(leaked);
}

} // namespace
} // namespace velmora::live
