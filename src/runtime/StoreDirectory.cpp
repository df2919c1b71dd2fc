/*
 * Decides the folder that holds the store, in two independent steps: the base folder comes from
 * the environment, and the folder name inside it from the bundle. An unusable value at either step
 * is replaced by a fallback instead of being reported. The resolved name then decides whether the
 * store migration runs, and when it does, its result supplies the final directory.
 */
#include "runtime/StoreDirectory.h"

#include "input/GlobalShortcut.h"
#include "live/XdgDirectories.h"

#include <cstdint>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;


bool isAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}


std::string_view trimmingBlanksAndTabs(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // The result is a view into the argument, so the caller's string must outlive it. For " \tabc
    // " the first kept index is 2 and the last 4, giving a length of 3.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, two bytes in UTF-8): a line end in
// a folder name would make a folder no one can type, and split every line that names it.
bool containsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, pass the <
        // 0x20 test and make every non-ASCII name look like a control character.
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        // U+0085, for example, is C2 85 and is caught, while C2 A0 is not. The length test keeps a
        // trailing C2 from reading past the end.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) >= 0x80 &&
            static_cast<std::uint8_t>(text[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string StoreDirectory::storeDirectoryName(const BundleInfo& info) {
    if (!info.storeDirectoryName) {
        return std::string(defaultName);
    }
    const std::string_view name = trimmingBlanksAndTabs(*info.storeDirectoryName);
    // The empty test must come before front(), which is undefined on an empty view. Refusing "/"
    // and a leading "." also excludes "..", so the name stays a single level below the base
    // folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.front() == '.' ||
        containsControlCharacter(name)) {
        return std::string(defaultName);
    }
    return std::string(name);
}

fs::path StoreDirectory::applicationSupportDirectory(const std::optional<std::string>& xdgDataHome,
                                                     const std::optional<std::string>& home) {
    // A relative value is ignored like an unset one: "data" with a home of "/home/u" gives
    // "/home/u/.local/share".
    if (isAbsolute(xdgDataHome)) {
        return fs::path(*xdgDataHome);
    }
    const fs::path homeFolder = isAbsolute(home) ? fs::path(*home) : fs::path("/");
    return homeFolder / ".local" / "share";
}

fs::path StoreDirectory::applicationSupportDirectory() {
    const auto environment = live::XdgDirectories::Environment::ofThisProcess();
    return applicationSupportDirectory(environment.xdgDataHome, environment.home);
}

StoreDirectory::Resolution
StoreDirectory::resolveProductStore(const BundleInfo& info, const fs::path& applicationSupport,
                                    base::FileSystem& fileManager,
                                    storage::UserDefaults* standardDefaults) {
    const std::string name = storeDirectoryName(info);
    // The comparison is on the resolved name, so a rejected bundle name, or one that spells out
    // the default, takes the migration path too.
    if (name != defaultName) {
        return Resolution{applicationSupport / name, std::nullopt};
    }
    std::optional<storage::StoreMigration::Defaults> defaults;
    if (standardDefaults != nullptr) {
        defaults = storage::StoreMigration::Defaults::live(
            info.bundleIdentifier, *standardDefaults,
            input::GlobalShortcut::userDefaultsKey(input::GlobalShortcut::toggleLauncher));
    }
    storage::StoreMigration::Result result = storage::StoreMigration::run(
        applicationSupport, name, storage::StoreMigration::Operations::live(fileManager), defaults,
        fileManager);
    // The path is copied out first because the whole result is moved into the resolution next,
    // where it keeps its own directory.
    fs::path directory = result.directory;
    return Resolution{std::move(directory), std::move(result)};
}

} // namespace velmora::runtime
