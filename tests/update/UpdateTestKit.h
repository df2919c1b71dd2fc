#pragma once

#include "base/Json.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace velmora::update::testing {

// An Ed25519 key pair made for one test.
class TestSigningKey {
public:
    TestSigningKey();

    // The public key, base64.
    std::string publicKey() const;
    // The detached signature of `message`, base64.
    std::string sign(std::string_view message) const;

private:
    unsigned char public_[32] = {};
    unsigned char secret_[64] = {};
};

// One entry of a zip archive made for a test.
struct ZipEntry {
    std::string name;
    std::string contents = {}; // a file's bytes, or a link's target
    mode_t mode = 0100644;     // type and permission bits, as a Unix archiver stores them
};

// The bytes of a zip archive holding `entries` in order.
std::string zipArchive(const std::vector<ZipEntry>& entries);

// The feed text listing `items`, wrapped with its signature by `key`.
std::string signedFeed(const base::Json& items, const TestSigningKey& key);

// Writes `contents` to `path` with `mode`, making its folders.
void writeFile(const std::filesystem::path& path, const std::string& contents, mode_t mode = 0644);
// The contents of the file at `path`.
std::string readFile(const std::filesystem::path& path);
// Every path below `folder` with its file contents or link target, one line each, sorted.
std::string treeOf(const std::filesystem::path& folder);

} // namespace velmora::update::testing
