/*
 * Turns an argument list into one child process and blocks the calling thread until it ends,
 * giving back its exit code; a failure to start it or wait for it is thrown as SystemError.
 */
#include "live/SpawnedProcessRunner.h"

#include "base/SystemError.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace velmora::live {

int SpawnedProcessRunner::run(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty() || arguments.front().front() != '/') {
        throw base::SystemError::fromErrno(EINVAL);
    }
    // argv points into these strings, so they must stay unchanged until posix_spawn returns.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (auto& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Nothing the launcher holds open reaches the program (which may run as root); the C
    // library falls back to the /proc listing on kernels without close_range.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Without an empty mask the child would inherit the calling thread's and could start with
    // signals blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw base::SystemError::fromErrno(error);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw base::SystemError::fromErrno(errno);
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A program killed by signal 9 gives 137, the way a shell reports it.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace velmora::live
