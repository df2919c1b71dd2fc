#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace velmora::live::testing {

// An XML Info.plist naming `executable` (none when empty) and `identifier`.
inline std::string infoPlist(const std::string& executable, const std::string& identifier = {}) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (!executable.empty()) {
        text += "<key>CFBundleExecutable</key><string>" + executable + "</string>";
    }
    if (!identifier.empty()) {
        text += "<key>CFBundleIdentifier</key><string>" + identifier + "</string>";
    }
    return text + "</dict></plist>\n";
}

// Makes `bundle` with its Info.plist and, unless `script` is empty, an executable script.
inline void makeBundle(const std::filesystem::path& bundle, const std::string& executable,
                       const std::string& script, const std::string& identifier = {}) {
    std::filesystem::create_directories(bundle / "Contents" / "MacOS");
    std::ofstream(bundle / "Contents" / "Info.plist") << infoPlist(executable, identifier);
    if (!script.empty()) {
        const auto path = bundle / "Contents" / "MacOS" / executable;
        std::ofstream(path) << script;
        ::chmod(path.c_str(), 0755);
    }
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to ten seconds for `path` to hold `expected`.
inline bool waitForContents(const std::filesystem::path& path, const std::string& expected) {
    for (int i = 0; i < 1000; ++i) {
        if (readFile(path) == expected) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace velmora::live::testing
