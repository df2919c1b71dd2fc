/*
 * Parses http and https addresses with libcurl and classifies them. parse() is strict about the
 * scheme's spelling, then takes the host from libcurl while keeping the text as given; isSecure()
 * and isLoopback() work on those stored parts.
 */
#include "update/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

namespace velmora::update {
namespace {

struct CurlUrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> partOf(CURLU* handle, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(handle, part, &raw, 0) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    // libcurl allocates the text, so it must be released with curl_free even if copying it throws.
    const std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

// The scheme as written, before "://"; libcurl would accept other spellings.
std::optional<std::string> literalScheme(std::string_view text) {
    for (const std::string_view scheme : {"https", "http"}) {
        const std::string prefix = std::string(scheme) + "://";
        if (text.starts_with(prefix)) {
            const std::string_view rest = text.substr(prefix.size());
            // "http:///path" would otherwise take the path as its host.
            if (rest.empty() || rest.front() == '/') {
                return std::nullopt;
            }
            return std::string(scheme);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    const std::optional<std::string> scheme = literalScheme(text);
    if (!scheme) {
        return std::nullopt;
    }
    const std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    std::optional<std::string> host = partOf(handle.get(), CURLUPART_HOST);
    if (!host || host->empty()) {
        return std::nullopt;
    }
    Url url;
    url.text_ = std::string(text);
    url.scheme_ = *scheme;
    url.host_ = std::move(*host);
    return url;
}

// Looks at literal addresses only, without name lookup, so "localhost" answers false. An IPv6 host
// carries brackets that inet_pton rejects, so "[::1]" is tested as "::1".
bool Url::isLoopback() const {
    std::string address = host_;
    if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
        in6_addr v6{};
        return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    in_addr v4{};
    return inet_pton(AF_INET, address.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

bool Url::isSecure() const {
    // Plain http passes only for loopback, where the traffic stays on this machine.
    return scheme_ == "https" || (scheme_ == "http" && isLoopback());
}

} // namespace velmora::update
