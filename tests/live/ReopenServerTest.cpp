/*
 * Exercises the socket through which a second launch asks the running instance to reopen. A
 * request first passes a check of the peer's user, then waits in the executor, and raises the
 * fixture's counter once the executor runs. Further tests cover what may already stand at the
 * socket path when a server starts, and which runtime folder is accepted.
 */
#include "live/ReopenServer.h"

#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "live/ReopenClient.h"
#include "live/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

// Uses lstat so that a symlink is described as itself and not as its target. If the call fails,
// the expectation is recorded and a zeroed struct is returned.
struct stat lstatOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

class ReopenServerTest : public ::testing::Test {
protected:
    // With no session folder given, resolving also creates the private folder. Tests can therefore
    // place a file at socketPath() before any server has started.
    fs::path runtimeFolder() const {
        return RuntimeFolder::resolve(std::nullopt, folder.path(), ::geteuid());
    }
    fs::path socketPath() const { return runtimeFolder() / ReopenServer::socketName; }

    // Gives null when another instance already listens. The defaults pair the kernel's answer
    // about the peer with the current user; a test replaces one of them to make the two disagree.
    std::unique_ptr<ReopenServer>
    start(ReopenServer::CredentialsReader credentials = PeerCredentials::ofSocket,
          uid_t ownUser = ::geteuid()) {
        return ReopenServer::start(
            socketPath(), executor, [this] { ++reopens; }, std::move(credentials), ownUser);
    }

    base::TemporaryDirectory folder;
    base::ManualExecutor executor;
    int reopens = 0;
};

TEST_F(ReopenServerTest, ARequestOfTheSameUserReachesTheExecutorFromASocketOnlyTheUserCanUse) {
    const auto server = start();
    ASSERT_NE(server, nullptr);
    const struct stat info = lstatOf(socketPath());
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask 07777 drops the file type but keeps the set-id and sticky bits, so the comparison
    // rules those out too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(lstatOf(runtimeFolder()).st_mode & 07777, 0700u);

    EXPECT_TRUE(ReopenClient::requestReopen(socketPath()));
    EXPECT_TRUE(ReopenClient::requestReopen(socketPath()));
    EXPECT_EQ(reopens, 0); // delivered through the executor, never on the server's thread
    executor.runUntilIdle();
    EXPECT_EQ(reopens, 2);
}

TEST_F(ReopenServerTest, APeerOfAnotherUserIsRefused) {
    // A fake reader claiming another user, and the kernel's own answer held against a server
    // that belongs to someone else.
    const auto otherUser = [](int socket) -> std::optional<PeerCredentials> {
        auto live = PeerCredentials::ofSocket(socket);
        EXPECT_TRUE(live.has_value());
        // The user is the one value changed, so it alone can cause the refusal.
        return PeerCredentials{live->processID, live->userID + 1, live->groupID};
    };
    for (auto [credentials, owner] :
         {std::pair<ReopenServer::CredentialsReader, uid_t>{otherUser, ::geteuid()},
          {PeerCredentials::ofSocket, ::geteuid() + 1}}) {
        // The server is destroyed at the end of each round, which frees the path for the next one.
        const auto server = start(credentials, owner);
        ASSERT_NE(server, nullptr);
        EXPECT_FALSE(ReopenClient::requestReopen(socketPath()));
        // Runs whatever was queued, so that a request accepted by mistake would show in the
        // counter.
        executor.runUntilIdle();
        EXPECT_EQ(reopens, 0);
    }
}

TEST_F(ReopenServerTest, OneInstanceListensAndAStaleSocketIsReplaced) {
    // A socket file left behind by a crashed instance: bound, never listening any more.
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath().c_str());
        // Binding creates the socket file, and closing the descriptor does not remove it. The path
        // stays behind with nobody listening.
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    EXPECT_FALSE(ReopenClient::requestReopen(socketPath()));

    auto first = start();
    ASSERT_NE(first, nullptr);
    // The refused start must leave the first server's socket in place, which the next request
    // confirms.
    EXPECT_EQ(start(), nullptr); // a second instance asks instead of listening
    EXPECT_TRUE(ReopenClient::requestReopen(socketPath()));

    // Destroying the server removes its socket file, so no stale one is left for the next start.
    first.reset();
    EXPECT_FALSE(fs::exists(socketPath()));
    EXPECT_FALSE(ReopenClient::requestReopen(socketPath()));
    EXPECT_NE(start(), nullptr); // the next start takes over
}

TEST_F(ReopenServerTest, AnythingButASocketAtThePathIsLeftAlone) {
    std::ofstream(socketPath()) << "keep";
    try {
        start();
        ADD_FAILURE() << "started over a regular file";
    } catch (const base::SystemError& error) {
        // An exception, not null: null means that another instance is listening, while this error
        // says that something else occupies the path.
        EXPECT_TRUE(error.isPosix(EEXIST));
    }
    EXPECT_TRUE(fs::is_regular_file(socketPath()));
    EXPECT_FALSE(fs::exists(socketPath().string() + ".new")); // nor a socket of ours beside it
}

TEST(RuntimeFolderTest, TheDataFolderOfTheSessionOrAPrivateFolderOfOurOwn) {
    const base::TemporaryDirectory folder;
    EXPECT_EQ(RuntimeFolder::resolve("/run/user/1000", folder.path(), 1000), "/run/user/1000");

    // A relative value is treated as if none were given: the call with nullopt below yields the
    // same folder and accepts it although it already exists.
    const fs::path own = RuntimeFolder::resolve("relative", folder.path(), ::geteuid());
    EXPECT_EQ(own, folder.path() / RuntimeFolder::fallbackName(::geteuid()));
    EXPECT_EQ(lstatOf(own).st_mode & 07777, 0700u);
    EXPECT_EQ(RuntimeFolder::resolve(std::nullopt, folder.path(), ::geteuid()), own);

    // A folder of that name that others can enter, or one of another user, is not used.
    ::chmod(own.c_str(), 0755);
    // Name and owner are right here, so the mode 0755 alone causes the refusal.
    EXPECT_THROW(RuntimeFolder::resolve(std::nullopt, folder.path(), ::geteuid()),
                 base::SystemError);
    ::chmod(own.c_str(), 0700);
    EXPECT_THROW(RuntimeFolder::resolve(std::nullopt, folder.path(), ::geteuid() + 1),
                 base::SystemError);
    fs::create_symlink(own, folder.path() / "link");
    // Renaming moves the link itself, not its target, so the fallback name of user 4242 now is a
    // symlink.
    fs::rename(folder.path() / "link", folder.path() / RuntimeFolder::fallbackName(4242));
    EXPECT_THROW(RuntimeFolder::resolve(std::nullopt, folder.path(), 4242), base::SystemError);
}

} // namespace
} // namespace velmora::live
