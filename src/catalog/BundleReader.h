#pragma once

#include "base/FileSystem.h"
#include "catalog/BundleInfo.h"
#include "catalog/BundleSignature.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::catalog {

// Reads a bundle's Info.plist (XML or binary), the InfoPlist.strings of the localisation that
// best matches the user's languages, and where its icon file is. No path it reads or returns
// leads outside the bundle.
class BundleReader {
public:
    // `preferredLanguages` in order of preference, as language tags ("de-CH", "en").
    explicit BundleReader(const base::FileSystem& fileSystem,
                          std::vector<std::string> preferredLanguages = {});

    // The bundle's information and localised dictionaries (each absent when unreadable) and its
    // icon file: Contents/Resources/ and CFBundleIconFile, with ".icns" added to a name
    // without any ".".
    BundleInfo read(const std::filesystem::path& bundle) const;

    // The same, and in `signature` what the description depends on inside the bundle; nothing
    // there when it depends on more (a symbolic link, a read that failed). Nothing at all when
    // the bundle itself is gone (removed, or a file in its place) and so gave nothing to read.
    std::optional<BundleInfo> read(const std::filesystem::path& bundle,
                                   std::optional<BundleSignature>& signature) const;

    // `bundle` / `relative` when every component of `relative` is a plain name and the path,
    // with its symbolic links resolved, stays inside the bundle; nothing otherwise.
    std::optional<std::filesystem::path> pathInside(const std::filesystem::path& bundle,
                                                    const std::filesystem::path& relative) const;

    // True when `name` can be used as one path component: not empty, not "." or "..", without
    // "/" or NUL.
    static bool isPlainName(std::string_view name);

    // The `.lproj` name (without extension) to use among `available`, for `preferred`
    // languages and the bundle's development region; nothing when none fits.
    static std::optional<std::string>
    chooseLocalization(const std::vector<std::string>& available,
                       const std::vector<std::string>& preferred,
                       const std::optional<std::string>& developmentRegion);

    // The user's languages from the locale variables LANGUAGE, LC_ALL, LC_MESSAGES and LANG,
    // looked up through `variable`; "C" and "POSIX" name no language.
    static std::vector<std::string> languagesFromEnvironment(
        const std::function<std::optional<std::string>(const char*)>& variable);

    // Largest Info.plist or strings table read; real ones are a few kilobytes.
    static constexpr std::size_t kMaxPropertyListBytes = std::size_t{4} << 20;

private:
    class Scope;

    BundleInfo read(Scope& scope) const;
    std::optional<InfoDictionary> readLocalized(Scope& scope,
                                                const InfoDictionary& information) const;

    const base::FileSystem& fileSystem_; // owned by the composition root
    std::vector<std::string> preferredLanguages_ = {};
};

} // namespace velmora::catalog
