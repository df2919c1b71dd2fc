/*
 * Checks that readRegularFile returns the bytes of a regular file, also through a link, and turns
 * anything else into an errno value. Pipes, devices and sockets must be refused without blocking,
 * so the pipe is read under returnsWithoutWaitingOn, which frees a stuck reader.
 */
#include "base/RegularFile.h"

#include "base/ErrnoOf.h"
#include "base/FifoWatchdog.h"
#include "base/TemporaryDirectory.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace velmora::base {
namespace {

namespace fs = std::filesystem;
using testing::errnoOf;

TEST(RegularFileTest, ReadsARegularFileUpToTheLimit) {
    const TemporaryDirectory folder;
    const fs::path file = folder.path() / "icon.png";
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // it is read.
    std::ofstream(file, std::ios::binary) << std::string("pix\0els", 7);
    fs::create_symlink(file, folder.path() / "linked.png");

    EXPECT_EQ(readRegularFile(file, 7), std::string("pix\0els", 7));
    EXPECT_EQ(readRegularFile(folder.path() / "linked.png", 100), std::string("pix\0els", 7));
    EXPECT_EQ(errnoOf([&] { readRegularFile(file, 6); }), EFBIG);
    std::ofstream(folder.path() / "empty");
    EXPECT_EQ(readRegularFile(folder.path() / "empty", 0), "");
}

TEST(RegularFileTest, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    const TemporaryDirectory folder;
    const fs::path pipe = folder.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    long long pipeErrno = 0;
    EXPECT_TRUE(testing::returnsWithoutWaitingOn(
        pipe, [&] { pipeErrno = errnoOf([&] { readRegularFile(pipe, 1024); }); }));
    // The worker thread has been joined by now, so its write to pipeErrno is visible here.
    EXPECT_EQ(pipeErrno, EINVAL);

    const fs::path socketPath = folder.path() / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    // bind alone creates the socket's entry in the folder; listening is not needed.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    struct Case {
        fs::path path;
        long long expected;
    };
    // /dev/zero never reaches an end, so it is refused for its type, not its size.
    const Case cases[] = {
        {folder.path(), EISDIR},
        {"/dev/zero", EINVAL},
        {socketPath, EINVAL},
        {folder.path() / "missing", ENOENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errnoOf([&] { readRegularFile(c.path, 1024); }), c.expected) << c.path;
    }
    ::close(listener);
}

} // namespace
} // namespace velmora::base
