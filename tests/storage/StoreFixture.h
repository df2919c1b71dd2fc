/*
 * Gives each storage test its own temporary folder, helpers that read and write it directly, and a
 * file system whose calls can be made to fail. The helpers use the standard library rather than
 * `files`, so injected failures do not disturb a test's setup or checks. A printer for
 * LauncherError makes failed comparisons legible.
 */
#pragma once

#include "base/Bytes.h"
#include "base/FaultInjectingFileSystem.h"
#include "base/Json.h"
#include "base/LiveFileSystem.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmora::storage {

// A private store folder on the real file system, reached through a fault-injecting wrapper.
class StoreFixture : public ::testing::Test {
protected:
    std::filesystem::path path(const std::string& name) const { return folder.path() / name; }

    void write(const std::string& name, const base::Bytes& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // A missing file reads as empty bytes, just as an empty file does; use exists() to tell them
    // apart.
    base::Bytes read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    base::Json readJson(const std::string& name) const { return base::parseJson(read(name)); }

    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    // The names in the store folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            result.push_back(entry.path().filename().string());
        }
        // directory_iterator promises no order, so sorting is what lets a test compare against a
        // literal list.
        std::sort(result.begin(), result.end());
        return result;
    }

    static base::SystemError posix(int errnum) { return base::SystemError::fromErrno(errnum); }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    // Built from `live`, so it must stay declared after it.
    base::FaultInjectingFileSystem files{live};
};

} // namespace velmora::storage

namespace velmora::core {

// Readable failure messages for errors compared in expectations.
inline void PrintTo(const LauncherError& error, std::ostream* out) {
    *out << error.diagnosticCode() << " \"" << error.displayName() << "\"";
}

} // namespace velmora::core
