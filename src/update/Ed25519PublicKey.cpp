/*
 * Decodes base64 keys and signatures with libsodium and checks detached Ed25519 signatures. Both
 * kinds of input pass through one strict decoder that demands an exact length, so malformed text
 * ends as no key or a failed verification, not as an exception.
 */
#include "update/Ed25519PublicKey.h"

#include <sodium.h>

#include <vector>

namespace velmora::update {
namespace {

// Decodes standard padded base64 into exactly `expected` bytes; none otherwise.
std::optional<std::vector<unsigned char>> decoded(std::string_view base64, std::size_t expected) {
    // sodium_init may be called repeatedly: it returns 1 when already initialised, and only a
    // negative result is a failure.
    if (sodium_init() < 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(expected + 1);
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding stops at the first character outside the alphabet and can still report success, so
    // `end` must have reached the end of the text. With no ignore set, even a trailing newline is
    // refused. A 32-byte key takes 44 characters, a 64-byte signature 88.
    if (sodium_base642bin(bytes.data(), bytes.size(), base64.data(), base64.size(), nullptr,
                          &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != base64.data() + base64.size() || length != expected) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

} // namespace

std::optional<Ed25519PublicKey> Ed25519PublicKey::fromBase64(std::string_view base64) {
    const auto bytes = decoded(base64, crypto_sign_PUBLICKEYBYTES);
    if (!bytes) {
        return std::nullopt;
    }
    Ed25519PublicKey key;
    std::copy(bytes->begin(), bytes->end(), key.bytes_.begin());
    return key;
}

bool Ed25519PublicKey::verifies(std::string_view message, std::string_view signatureBase64) const {
    const auto signature = decoded(signatureBase64, crypto_sign_BYTES);
    return signature &&
           crypto_sign_verify_detached(signature->data(),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), bytes_.data()) == 0;
}

} // namespace velmora::update
