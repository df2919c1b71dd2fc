#include "live/InstalledBinaryRelauncher.h"

#include "live/ExecSignals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace velmora::live {

InstalledBinaryRelauncher::InstalledBinaryRelauncher(std::filesystem::path executable,
                                                     InheritedDescriptors descriptors)
    : executable_(std::move(executable)),
      descriptors_(descriptors), arguments_{executable_.string()} {
    for (std::string& argument : arguments_) {
        argv_.push_back(argument.data());
    }
    argv_.push_back(nullptr);
}

std::optional<std::filesystem::path> InstalledBinaryRelauncher::runningExecutable() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty() || !path.is_absolute() || path.string().ends_with(" (deleted)")) {
        return std::nullopt;
    }
    return path;
}

void InstalledBinaryRelauncher::request() {
    struct stat info {};
    if (::stat(executable_.c_str(), &info) != 0) {
        throw base::SystemError::fromErrno(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw base::SystemError::fromErrno(EACCES);
    }
    if (::access(executable_.c_str(), X_OK) != 0) {
        throw base::SystemError::fromErrno(errno);
    }
    requested_ = true;
}

std::optional<base::SystemError> InstalledBinaryRelauncher::relaunchIfRequested() {
    if (!requested_) {
        return std::nullopt;
    }
    if (!descriptors_.markCloseOnExec()) {
        return base::SystemError::fromErrno(errno != 0 ? errno : EMFILE);
    }
    restoreSignalsForExec();
    ::execve(argv_.front(), argv_.data(), environ);
    return base::SystemError::fromErrno(errno);
}

} // namespace velmora::live
