#pragma once

#include <sys/types.h>

#include <optional>

namespace velmora::live {

// Who is at the other end of a connected local socket, as the kernel recorded it when the
// peer connected.
struct PeerCredentials {
    // The peer of the connected Unix-domain socket `socket` (SO_PEERCRED); nothing when the
    // kernel cannot say.
    static std::optional<PeerCredentials> ofSocket(int socket);

    friend bool operator==(const PeerCredentials&, const PeerCredentials&) = default;

    pid_t processID = 0;
    uid_t userID = 0;
    gid_t groupID = 0;
};

} // namespace velmora::live
