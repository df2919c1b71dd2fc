/*
 * Hashes a file with libsodium's incremental SHA-256 over a POSIX descriptor and writes the digest
 * as text.
 */
#include "input/FileDigest.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace velmora::input {

std::optional<std::string> sha256OfFile(const std::filesystem::path& path) {
    // Repeated calls are fine: sodium_init() answers 1 when the library is already initialized,
    // and only a negative value is a failure.
    if (sodium_init() < 0) {
        return std::nullopt;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::array<unsigned char, 64 * 1024> buffer{};
    bool failed = false;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        // A signal interrupted the read before it delivered data, so it is repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // Zero is the end of the file. After an error the digest would cover only part of it,
            // so none is returned.
            failed = count < 0;
            break;
        }
        crypto_hash_sha256_update(&state, buffer.data(), static_cast<unsigned long long>(count));
    }
    ::close(descriptor);
    if (failed) {
        return std::nullopt;
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const unsigned char byte : digest) {
        // High half first: the byte 0x3f becomes "3f".
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0x0f];
    }
    return text;
}

} // namespace velmora::input
