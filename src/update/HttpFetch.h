#pragma once

#include "base/Cancellation.h"
#include "update/Url.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::update {

// Why a fetch did not deliver a whole body.
class HttpFetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One GET over libcurl, blocking the calling thread: certificates are checked, only the
// address's own scheme is spoken (plain http only to a loopback address), redirects go to
// https only, and a stalled transfer ends after a minute without data.
class HttpFetch {
public:
    // Fetches `url`, handing the body to `sink` piece by piece; answers the number of bytes
    // received. Throws HttpFetchError when the address may not be fetched, the transfer fails
    // or is cut off, the server answers an error status, the body grows beyond
    // `maximumBytes`, or `cancellation` is cancelled; rethrows what `sink` throws.
    static std::uint64_t get(const Url& url, std::uint64_t maximumBytes,
                             const std::function<void(std::string_view)>& sink,
                             const base::CancellationToken& cancellation,
                             const std::string& userAgent);
};

} // namespace velmora::update
