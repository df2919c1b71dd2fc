#include "live/LiveInputDiagnosticsEnvironment.h"

#include "base/Unicode.h"

#include <link.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace velmora::live {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Debian GNU/Linux 12 (bookworm); Linux 6.1.0-18-amd64", whichever parts can be read.
std::string operatingSystemVersion() {
    std::string distribution;
    std::istringstream release(readText("/etc/os-release"));
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            distribution = line.substr(12);
            if (distribution.size() >= 2 && distribution.front() == '"' &&
                distribution.back() == '"') {
                distribution = distribution.substr(1, distribution.size() - 2);
            }
        }
    }
    utsname names{};
    std::string kernel;
    if (::uname(&names) == 0) {
        kernel = std::string(names.sysname) + " " + names.release;
    }
    if (distribution.empty()) {
        return base::unicode::trimmingWhitespaceAndNewlines(kernel);
    }
    return base::unicode::trimmingWhitespaceAndNewlines(
        kernel.empty() ? distribution : distribution + "; " + kernel);
}

// The machine's product name, up to its first zero byte, as valid UTF-8; empty when unknown.
std::string hardwareModel() {
    std::string text = readText("/sys/devices/virtual/dmi/id/product_name");
    text = text.substr(0, text.find('\0'));
    return base::unicode::trimmingWhitespaceAndNewlines(text);
}

std::vector<std::string> loadedImagePaths() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &paths);
    return paths;
}

} // namespace

input::InputDiagnostics::Environment
liveInputDiagnosticsEnvironment(input::InputDiagnostics::BundleValues bundle,
                                const TouchpadDirectory& directory) {
    input::InputDiagnostics::Environment environment;
    environment.bundle = std::move(bundle);
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        environment.executablePath = executable;
    }
    environment.osVersion = operatingSystemVersion();
    environment.hardwareModel = hardwareModel();
    environment.loadedImagePaths = loadedImagePaths;
    environment.countMultitouchDevices = [directory]() -> std::optional<std::int64_t> {
        std::error_code missing;
        if (!std::filesystem::is_directory(directory.sysClassInput(), missing)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(directory.touchpadNodes().size());
    };
    return environment;
}

} // namespace velmora::live
