#pragma once

#include <chrono>
#include <filesystem>

namespace velmora::live {

// The second start's side of the reopen socket (ReopenServer).
struct ReopenClient {
    ReopenClient() = delete;

    // Asks the instance listening at `socketPath` to reopen; true once it confirmed the request
    // within `timeout`. False when nobody listens, the listener refused us or did not answer.
    static bool requestReopen(const std::filesystem::path& socketPath,
                              std::chrono::milliseconds timeout = std::chrono::seconds(2));
};

} // namespace velmora::live
