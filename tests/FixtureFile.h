#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace velmora::fixtures {

// The bytes of tests/fixtures/<name>: an input that once broke the code from outside. Throws
// when the file is missing, so that a test never runs on empty input by mistake.
inline std::string bytesOf(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(VELMORA_TEST_FIXTURES) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing test fixture " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace velmora::fixtures
