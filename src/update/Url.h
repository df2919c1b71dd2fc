#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::update {

// A web address with a host, as parsed by libcurl. A value.
class Url {
public:
    // The address `text` when it parses, its scheme is exactly "https" or "http" and it names a
    // host; nothing otherwise (other schemes, no host, spaces or line breaks in it).
    static std::optional<Url> parse(std::string_view text);

    // The address as given.
    const std::string& text() const { return text_; }
    // "https" or "http".
    const std::string& scheme() const { return scheme_; }
    // The host name or address literal ("[::1]" for an IPv6 literal).
    const std::string& host() const { return host_; }

    // True for a host on this machine by address: 127.0.0.0/8 or ::1.
    bool isLoopback() const;
    // True when the address may carry update traffic: "https", or "http" to a loopback
    // address only (a plain connection to anywhere else can be altered on the way).
    bool isSecure() const;

    friend bool operator==(const Url&, const Url&) = default;

private:
    Url() = default;

    std::string text_ = {};
    std::string scheme_ = {};
    std::string host_ = {};
};

} // namespace velmora::update
