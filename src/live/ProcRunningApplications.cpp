#include "live/ProcRunningApplications.h"

#include "catalog/BundleReader.h"
#include "catalog/InfoDictionary.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace velmora::live {
namespace {

constexpr std::size_t kCommandLineLimit = 64 * 1024;

bool isProcessEntry(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::filesystem::path resolvedOrNormal(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    return error ? path.lexically_normal() : real;
}

// What a process runs: its executable and, for an interpreter, the script it was handed.
std::vector<std::filesystem::path> programsOf(const base::FileSystem& fileSystem,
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

} // namespace

ProcRunningApplications::ProcRunningApplications(const base::FileSystem& fileSystem,
                                                 std::filesystem::path procRoot)
    : fileSystem_(fileSystem), procRoot_(std::move(procRoot)) {}

std::vector<std::filesystem::path>
ProcRunningApplications::enclosingBundles(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> bundles;
    for (auto folder = path.lexically_normal().parent_path();
         !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (folder.extension() == ".app") {
            bundles.push_back(folder);
        }
    }
    return bundles;
}

recycling::RunningApps ProcRunningApplications::runningApplications() const {
    recycling::RunningApps apps;
    std::error_code error;
    std::filesystem::directory_iterator entries(procRoot_, error);
    if (error) {
        return apps;
    }
    std::set<std::filesystem::path> seen;
    for (const auto& entry : entries) {
        if (!isProcessEntry(entry.path().filename().string())) {
            continue;
        }
        for (const auto& program : programsOf(fileSystem_, entry.path())) {
            for (const auto& bundle : enclosingBundles(program)) {
                if (!seen.insert(bundle).second) {
                    continue;
                }
                apps.urls.insert(bundle);
                try {
                    const auto info = catalog::InfoDictionary::fromPropertyList(
                        fileSystem_.readAll(bundle / "Contents" / "Info.plist",
                                            catalog::BundleReader::kMaxPropertyListBytes));
                    if (auto identifier = info ? info->text("CFBundleIdentifier") : std::nullopt) {
                        apps.bundleIDs.insert(std::move(*identifier));
                    }
                } catch (const std::exception&) {
                    // A bundle without a readable Info.plist still counts by its location.
                }
            }
        }
    }
    return apps;
}

} // namespace velmora::live
