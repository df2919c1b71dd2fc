#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora::update {

// The key that the feed and every update archive are signed with. A value.
class Ed25519PublicKey {
public:
    // The key spelt `base64` (standard alphabet, padded); none unless it holds exactly 32 bytes.
    static std::optional<Ed25519PublicKey> fromBase64(std::string_view base64);

    // True when `signatureBase64` is a valid Ed25519 signature of `message` by this key; false
    // for a malformed or missing signature.
    bool verifies(std::string_view message, std::string_view signatureBase64) const;

private:
    std::array<unsigned char, 32> bytes_ = {};
};

} // namespace velmora::update
