#include "live/XdgDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> variable(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> passwordHome() {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

std::optional<fs::path> absolute(const std::optional<std::string>& value) {
    if (value && !value->empty() && value->front() == '/') {
        return fs::path(*value);
    }
    return std::nullopt;
}

std::optional<fs::path> underHome(const XdgDirectories::Environment& environment,
                                  const std::optional<std::string>& override,
                                  const fs::path& fallback) {
    if (auto path = absolute(override)) {
        return path;
    }
    if (auto home = absolute(environment.home)) {
        return *home / fallback;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The text between the double quotes of `value`, with \" \\ \$ and \` undone.
std::optional<std::string> shellQuoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::nullopt;
    }
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() &&
            std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos) {
            ++i;
        }
        out.push_back(value[i]);
    }
    return out;
}

} // namespace

XdgDirectories::Environment XdgDirectories::Environment::ofThisProcess() {
    Environment environment;
    environment.home = variable("HOME");
    if (!absolute(environment.home)) {
        environment.home = passwordHome();
    }
    environment.xdgConfigHome = variable("XDG_CONFIG_HOME");
    environment.xdgDataHome = variable("XDG_DATA_HOME");
    return environment;
}

std::optional<fs::path> XdgDirectories::configHome(const Environment& environment) {
    return underHome(environment, environment.xdgConfigHome, ".config");
}

std::optional<fs::path> XdgDirectories::dataHome(const Environment& environment) {
    return underHome(environment, environment.xdgDataHome, fs::path(".local") / "share");
}

std::optional<fs::path> XdgDirectories::downloadFolder(const Environment& environment,
                                                       const base::FileSystem& files) {
    const std::optional<fs::path> home = absolute(environment.home);
    if (!home) {
        return std::nullopt;
    }
    std::optional<fs::path> folder;
    if (const auto config = configHome(environment)) {
        try {
            folder = userDirectory(files.readAll(*config / userDirsFileName, 64 * 1024),
                                   "XDG_DOWNLOAD_DIR", *home);
        } catch (const base::SystemError&) {
            // No list of the user's folders: the conventional name below.
        }
    }
    if (!folder) {
        folder = *home / "Downloads";
    }
    std::error_code error;
    if (!fs::is_directory(*folder, error) || fs::equivalent(*folder, *home, error)) {
        return std::nullopt;
    }
    return folder;
}

std::optional<fs::path> XdgDirectories::userDirectory(std::string_view fileText,
                                                      std::string_view name, const fs::path& home) {
    std::optional<fs::path> found;
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        const std::string_view line = trimmed(fileText.substr(0, end));
        fileText = end == std::string_view::npos ? std::string_view{} : fileText.substr(end + 1);
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos ||
            trimmed(line.substr(0, equals)) != name) {
            continue;
        }
        const std::optional<std::string> value = shellQuoted(trimmed(line.substr(equals + 1)));
        if (!value) {
            found = std::nullopt;
            continue;
        }
        constexpr std::string_view homeVariable = "$HOME";
        if (value->starts_with(homeVariable) &&
            (value->size() == homeVariable.size() || (*value)[homeVariable.size()] == '/')) {
            const fs::path rest = fs::path(value->substr(homeVariable.size())).relative_path();
            found = rest.empty() ? home : home / rest;
        } else if (!value->empty() && value->front() == '/') {
            found = fs::path(*value);
        } else {
            found = std::nullopt;
        }
    }
    return found;
}

} // namespace velmora::live
