/*
 * Makes the signed feeds, zip archives and file trees that update tests work on. A signing key
 * signs a feed's exact text, zipArchive builds an archive wholly in memory, and treeOf turns a
 * folder into one string so that a whole result can be compared at once. Failures of libsodium's
 * start or while building an archive are thrown as runtime_error.
 */
#include "update/UpdateTestKit.h"

#include <sodium.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmora::update::testing {

namespace fs = std::filesystem;

TestSigningKey::TestSigningKey() {
    // sodium_init returns 1 when the library is already running, so only a negative value is a
    // failure and several keys can be made in one process.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium did not start");
    }
    crypto_sign_keypair(public_, secret_);
}

namespace {

std::string base64(const unsigned char* bytes, std::size_t length) {
    // The length macro counts the closing NUL: 32 bytes give 44 characters plus 1, so the text is
    // cut at the NUL to keep it out of the result.
    std::string text(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

} // namespace

std::string TestSigningKey::publicKey() const {
    return base64(public_, sizeof(public_));
}

std::string TestSigningKey::sign(std::string_view message) const {
    unsigned char signature[crypto_sign_BYTES];
    // The length output can be null because an Ed25519 signature is always 64 bytes.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secret_);
    return base64(signature, sizeof(signature));
}

std::string zipArchive(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference to the source and drops it on closing. This extra one
    // keeps the buffer alive so the finished bytes can be read below.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("could not make a zip archive");
    }
    // A deque, because emplace_back never moves the strings already in it, so the pointers given
    // to libzip stay valid.
    std::deque<std::string> kept; // libzip reads the contents when it closes
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        // Only directories are special. A symbolic link is added like a file, with its target as
        // the contents, and only its mode marks it as a link.
        if (S_ISDIR(entry.mode)) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            const std::string& contents = kept.emplace_back(entry.contents);
            zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        // Unix modes sit in the upper 16 bits of the external attributes: 0100644 is 0x81A4 and is
        // stored as 0x81A40000.
        if (index < 0 || zip_file_set_external_attributes(
                             archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                             static_cast<zip_uint32_t>(entry.mode) << 16) != 0) {
            // Copied before zip_discard, since the message belongs to the archive being freed.
            const std::string why = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(target);
            throw std::runtime_error("could not add " + entry.name + ": " + why);
        }
    }
    if (zip_close(archive) != 0) {
        throw std::runtime_error("could not write the zip archive");
    }
    zip_source_open(target);
    // The size is found by seeking to the end, then the position goes back to the start for
    // reading.
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

std::string signedFeed(const base::Json& items, const TestSigningKey& key) {
    // The feed is embedded as a string, not as nested JSON, so the reader gets back the very bytes
    // that were signed, whatever its own key order or spacing.
    const std::string feed = base::Json{{"schemaVersion", 1}, {"items", items}}.dump();
    return base::Json{{"feed", feed}, {"signature", key.sign(feed)}}.dump();
}

void writeFile(const fs::path& path, const std::string& contents, mode_t mode) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the contents are written
    // before the mode is set, even a read-only one. Setting the mode explicitly also makes it
    // independent of the umask.
    std::ofstream(path, std::ios::binary) << contents;
    fs::permissions(path, static_cast<fs::perms>(mode));
}

std::string readFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string; nothing is thrown.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string treeOf(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // Links are tested first because is_regular_file follows them and would list the target's
        // contents instead.
        if (entry.is_symlink()) {
            lines.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_regular_file()) {
            lines.push_back(name + " = " + readFile(entry.path()));
        } else {
            lines.push_back(name + "/");
        }
    }
    // Directory iteration has no fixed order, so sorting is what makes two trees comparable.
    std::sort(lines.begin(), lines.end());
    std::string tree;
    for (const std::string& line : lines) {
        tree += line + "\n";
    }
    return tree;
}

} // namespace velmora::update::testing
