#include "live/ProcProgramPaths.h"

#include "catalog/BundleReader.h"
#include "catalog/InfoDictionary.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <system_error>

namespace velmora::live {
namespace {

constexpr std::size_t kCommandLineLimit = 64 * 1024;

std::filesystem::path resolvedOrNormal(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    return error ? path.lexically_normal() : real;
}

} // namespace

bool isProcessFolderName(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<std::filesystem::path> programPathsOf(const base::FileSystem& fileSystem,
                                                  const std::filesystem::path& process) {
    std::vector<std::filesystem::path> programs;
    std::error_code error;
    std::string exe = std::filesystem::read_symlink(process / "exe", error).string();
    if (!error && !exe.empty()) {
        const std::string deleted = " (deleted)";
        if (exe.size() > deleted.size() &&
            exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0) {
            exe.resize(exe.size() - deleted.size());
        }
        programs.emplace_back(exe);
    }
    try {
        const std::string commandLine = fileSystem.readAll(process / "cmdline", kCommandLineLimit);
        std::size_t start = 0;
        for (int index = 0; index < 3 && start < commandLine.size(); ++index) {
            std::size_t end = commandLine.find('\0', start);
            if (end == std::string::npos) {
                end = commandLine.size();
            }
            const std::string argument = commandLine.substr(start, end - start);
            if (index > 0 && !argument.empty() && argument.front() == '/') {
                programs.push_back(resolvedOrNormal(argument));
            }
            start = end + 1;
        }
    } catch (const std::exception&) {
        // The process ended, or it is not ours to read: its executable is all we know.
    }
    return programs;
}

std::optional<std::string> bundleIdentifierOf(const base::FileSystem& fileSystem,
                                              const std::filesystem::path& bundle) {
    try {
        const auto info = catalog::InfoDictionary::fromPropertyList(fileSystem.readAll(
            bundle / "Contents" / "Info.plist", catalog::BundleReader::kMaxPropertyListBytes));
        return info ? info->text("CFBundleIdentifier") : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace velmora::live
