#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::core {

// One installed application as the catalog describes it. The layout refers to it only by `id`.
struct AppRecord {
    std::string id; // "bundle:<identifier>" or "path:<canonical path>"
    std::optional<std::string> bundleID;
    std::filesystem::path url;       // resolved location, symbolic links followed
    std::filesystem::path sourceURL; // as listed in its folder
    bool isSymbolicLink = false;
    std::string displayName;
    std::string bundleName;
    std::optional<std::string> iconName;
    std::optional<std::filesystem::path> iconURL;
    bool isSystem = false;
    bool deletionCandidate = false;
    std::optional<std::string> categoryType;
    bool isAppStoreGame = false;

    friend bool operator==(const AppRecord&, const AppRecord&) = default;
};

} // namespace velmora::core
