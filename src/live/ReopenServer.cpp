#include "live/ReopenServer.h"

#include "base/SystemError.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int errnum) {
    throw base::SystemError::fromErrno(errnum);
}

sockaddr_un addressOf(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof address.sun_path) {
        fail(ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// Removes a socket file nobody listens on; anything else at that path is not ours to remove.
void removeStaleSocket(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return;
        }
        fail(errno);
    }
    if (!S_ISSOCK(info.st_mode)) {
        fail(EEXIST);
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        fail(errno);
    }
}

// A connection may not hold the thread longer than this.
constexpr timeval kConnectionTimeout{1, 0};

} // namespace

std::unique_ptr<ReopenServer> ReopenServer::start(const fs::path& socketPath,
                                                  base::Executor& deliverOn,
                                                  std::function<void()> onReopen,
                                                  CredentialsReader credentials, uid_t ownUser) {
    std::unique_ptr<ReopenServer> server(new ReopenServer());
    server->socketPath_ = socketPath;
    server->deliverOn_ = &deliverOn;
    server->onReopen_ = std::move(onReopen);
    server->credentials_ = std::move(credentials);
    server->ownUser_ = ownUser;

    const fs::path lockPath = socketPath.string() + ".lock";
    server->lock_.reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!server->lock_.isOpen()) {
        fail(errno);
    }
    if (::flock(server->lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return nullptr; // another instance listens
        }
        fail(errno);
    }

    // Holding the lock, no one else listens: whatever socket is there is stale. The socket is
    // bound under a scratch name, closed to others and only then renamed into place, so it is
    // never reachable with a looser mode.
    const fs::path scratch = socketPath.string() + ".new";
    const sockaddr_un address = addressOf(scratch);
    addressOf(socketPath); // the final name must fit as well
    removeStaleSocket(scratch);
    server->listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!server->listener_.isOpen()) {
        fail(errno);
    }
    if (::bind(server->listener_.get(), reinterpret_cast<const sockaddr*>(&address),
               sizeof address) != 0) {
        fail(errno);
    }
    try {
        if (::chmod(scratch.c_str(), 0600) != 0 || ::listen(server->listener_.get(), 8) != 0) {
            fail(errno);
        }
        removeStaleSocket(socketPath);
        if (::rename(scratch.c_str(), socketPath.c_str()) != 0) {
            fail(errno);
        }
    } catch (...) {
        ::unlink(scratch.c_str());
        throw;
    }
    server->isPublished_ = true;

    server->wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!server->wake_.isOpen()) {
        fail(errno);
    }
    server->thread_ = std::thread([raw = server.get()] { raw->serve(); });
    return server;
}

ReopenServer::~ReopenServer() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t wrote = ::write(wake_.get(), &one, sizeof one);
        thread_.join();
    }
    if (isPublished_) {
        ::unlink(socketPath_.c_str());
    }
    // The lock file stays: removing it could let two instances lock two different files.
}

void ReopenServer::serve() {
    pollfd watched[2] = {{listener_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[1].revents != 0) {
            return;
        }
        if ((watched[0].revents & (POLLERR | POLLNVAL)) != 0) {
            return; // the listener is broken; a later start takes over
        }
        if ((watched[0].revents & POLLIN) == 0) {
            continue;
        }
        FileDescriptor connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.isOpen()) {
            answer(connection.get());
        }
    }
}

void ReopenServer::answer(int connection) const {
    const std::optional<PeerCredentials> peer = credentials_(connection);
    if (!peer || peer->userID != ownUser_) {
        return; // another user's process: closed without a word
    }
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &kConnectionTimeout,
                 sizeof kConnectionTimeout);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &kConnectionTimeout,
                 sizeof kConnectionTimeout);
    std::string received;
    char buffer[16];
    while (received.size() < request.size()) {
        const ssize_t got = ::recv(connection, buffer, request.size() - received.size(), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
    if (received != request) {
        return;
    }
    deliverOn_->post(onReopen_);
    [[maybe_unused]] const ssize_t sent =
        ::send(connection, acknowledgement.data(), acknowledgement.size(), MSG_NOSIGNAL);
}

} // namespace velmora::live
