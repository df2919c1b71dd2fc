#pragma once

#include "catalog/InfoDictionary.h"

#include <filesystem>
#include <optional>

namespace velmora::catalog {

// What one bundle says about itself, read fresh from disk.
struct BundleInfo {
    std::optional<InfoDictionary> information; // Contents/Info.plist
    std::optional<InfoDictionary> localized;   // InfoPlist.strings of the chosen localisation
    std::optional<std::filesystem::path> iconURL = std::nullopt; // CFBundleIconFile, inside

    friend bool operator==(const BundleInfo&, const BundleInfo&) = default;
};

} // namespace velmora::catalog
