#pragma once

#include "base/Executor.h"
#include "live/FileDescriptor.h"
#include "live/PeerCredentials.h"

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace velmora::live {

// Where a second start of the program asks the running one to reopen (toggle the launcher): a
// Unix-domain stream socket, mode 0600, in the user's runtime folder. A lock file beside it
// makes the first instance the only listener; a socket file left by a crash is replaced. Each
// connection is checked against the peer's credentials (SO_PEERCRED), so only a process of the
// same user is heard. Connections are served on a thread of the server's own; each request is
// handed to the injected executor.
class ReopenServer {
public:
    // Reads the credentials of a connected socket's peer; the live one is PeerCredentials.
    using CredentialsReader = std::function<std::optional<PeerCredentials>(int socket)>;

    // Becomes the listening instance at `socketPath` and calls `onReopen` on `deliverOn` for
    // every request of a peer whose user is `ownUser`. Nothing when another instance listens
    // already. Throws SystemError when the socket cannot be made, also when something other
    // than a socket stands at its path.
    static std::unique_ptr<ReopenServer>
    start(const std::filesystem::path& socketPath, base::Executor& deliverOn,
          std::function<void()> onReopen, CredentialsReader credentials = PeerCredentials::ofSocket,
          uid_t ownUser = ::geteuid());

    // Stops serving, removes the socket file and lets the next instance take over.
    ~ReopenServer();
    ReopenServer(const ReopenServer&) = delete;
    ReopenServer& operator=(const ReopenServer&) = delete;

    // The socket's path.
    const std::filesystem::path& socketPath() const { return socketPath_; }

    // The socket file's name in the runtime folder.
    static constexpr std::string_view socketName = "velmora-reopen.socket";
    // What a client sends, and what the server answers once the request is handed on.
    static constexpr std::string_view request = "reopen\n";
    static constexpr std::string_view acknowledgement = "ok\n";

private:
    ReopenServer() = default;

    void serve();
    void answer(int connection) const;

    std::filesystem::path socketPath_ = {};
    base::Executor* deliverOn_ = nullptr; // not owned; outlives the server
    std::function<void()> onReopen_ = {};
    CredentialsReader credentials_ = {};
    uid_t ownUser_ = 0;
    bool isPublished_ = false;     // the socket is in place at socketPath_ and ours to remove
    FileDescriptor lock_ = {};     // held (flock) while this instance listens
    FileDescriptor listener_ = {}; // the bound, listening socket
    FileDescriptor wake_ = {};     // an eventfd that tells the thread to stop
    std::thread thread_ = {};      // last: started once everything above is set
};

} // namespace velmora::live
