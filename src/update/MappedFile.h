#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace velmora::update {

// A regular file mapped read-only into memory, so that the bytes whose signature is checked are
// the very bytes that are unpacked. Move-only.
class MappedFile {
public:
    // Maps the regular file at `path` (not followed when it is a link); throws SystemError when
    // it cannot be opened, is not a regular file, or cannot be mapped.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept = delete;

    // The file's bytes.
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace velmora::update
