#include "live/DetachedProcess.h"

#include "base/SystemError.h"
#include "live/ExecSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace velmora::live {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

// Only async-signal-safe calls from here on: this runs in a forked copy of a threaded process.
[[noreturn]] void reportAndExit(int pipe, int error, int status) {
    [[maybe_unused]] const auto written = ::write(pipe, &error, sizeof error);
    ::_exit(status);
}

[[noreturn]] void runGrandchild(const char* path, char* const* argv, int devNull, int pipe,
                                const InheritedDescriptors& descriptors) {
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
    }
    if (::chdir("/") != 0) {
        reportAndExit(pipe, errno, 127);
    }
    // Inherited descriptors other than the standard three must not leak into the program.
    if (!descriptors.markCloseOnExec()) {
        reportAndExit(pipe, errno != 0 ? errno : EMFILE, 127);
    }
    restoreSignalsForExec();
    ::execve(path, argv, environ);
    reportAndExit(pipe, errno, 127);
}

} // namespace

void DetachedProcess::spawn(const std::filesystem::path& executable,
                            const std::vector<std::string>& arguments,
                            InheritedDescriptors descriptors) {
    // Everything the children use is prepared before forking.
    const std::string path = executable.string();
    std::vector<std::string> argumentCopies =
        arguments.empty() ? std::vector<std::string>{path} : arguments;
    std::vector<char*> argv;
    for (auto& argument : argumentCopies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw base::SystemError::fromErrno(errno);
    }
    FileDescriptor readEnd(fds[0]);
    FileDescriptor writeEnd(fds[1]);
    const FileDescriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));

    const pid_t intermediate = ::fork();
    if (intermediate < 0) {
        throw base::SystemError::fromErrno(errno);
    }
    if (intermediate == 0) {
        ::setsid();
        const pid_t program = ::fork();
        if (program < 0) {
            reportAndExit(writeEnd.get(), errno, 1);
        }
        if (program == 0) {
            runGrandchild(path.c_str(), argv.data(), devNull.get(), writeEnd.get(), descriptors);
        }
        ::_exit(0);
    }
    writeEnd.reset();
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; an error number arrives otherwise.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(readEnd.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof error)) {
        throw base::SystemError::fromErrno(error);
    }
    if (got < 0) {
        throw base::SystemError::fromErrno(errno);
    }
}

} // namespace velmora::live
