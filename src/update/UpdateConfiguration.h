#pragma once

#include "update/Url.h"

#include <optional>
#include <string>

namespace velmora::update {

// What the build says about updating: the feed's address and the key that update archives are
// signed with. A value, compared field by field.
struct UpdateConfiguration {
    // Built from the bundle's feed and key entries (none when the bundle has no such entry).
    // Both are trimmed of spaces and tabs at their ends (line breaks are kept, and spoil the
    // address). The feed counts only as an "https" address with a host, or an "http" one to a
    // loopback address; the key only when it is not empty.
    static UpdateConfiguration fromEntries(const std::optional<std::string>& feedEntry,
                                           const std::optional<std::string>& keyEntry);

    // True when both the feed and the key are present.
    bool isConfigured() const { return feedURL.has_value() && publicKey.has_value(); }

    friend bool operator==(const UpdateConfiguration&, const UpdateConfiguration&) = default;

    std::optional<Url> feedURL = std::nullopt;
    std::optional<std::string> publicKey = std::nullopt;
};

} // namespace velmora::update
