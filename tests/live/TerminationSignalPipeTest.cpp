/*
 * Checks that SIGTERM becomes readable data on a descriptor while the pipe object exists, and that
 * the earlier handling returns when it is destroyed.
 */
#include "live/TerminationSignalPipe.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include <stdexcept>

namespace velmora::live {
namespace {

bool isReadable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    // The zero timeout makes poll report the present state without waiting.
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(TerminationSignalPipeTest, ARaisedSigtermArrivesOnTheDescriptorInsteadOfEndingTheProcess) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationSignalPipe pipe;
        // Signal handling belongs to the whole process, so a second pipe is refused while the
        // first exists.
        EXPECT_THROW(TerminationSignalPipe second, std::logic_error);
        EXPECT_FALSE(isReadable(pipe.fileDescriptor()));

        // raise returns after the handler has run, so the descriptor can be checked at once.
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(isReadable(pipe.fileDescriptor()));
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_EQ(pipe.takeSignals(), 2);
        EXPECT_FALSE(isReadable(pipe.fileDescriptor()));
        EXPECT_EQ(pipe.takeSignals(), 0);
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler); // the earlier disposition is back
    TerminationSignalPipe again;                    // and a new pipe can be installed
}

} // namespace
} // namespace velmora::live
