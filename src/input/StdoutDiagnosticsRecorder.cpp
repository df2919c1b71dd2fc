#include "input/StdoutDiagnosticsRecorder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace velmora::input {
namespace {

// Writes all of `line` to standard output. SIGPIPE is held back on this thread meanwhile and
// any it raised is taken, so that a reader that went away cannot end the process.
void writeToStandardOutput(std::string_view line) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    const bool wasPending = sigismember(&pendingBefore, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);

    bool brokenPipe = false;
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            brokenPipe = errno == EPIPE;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (brokenPipe && !wasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace

StdoutDiagnosticsRecorder::StdoutDiagnosticsRecorder(LineWriter writeLine)
    : writeLine_(std::move(writeLine)) {}

void StdoutDiagnosticsRecorder::record(const InputDiagnosticsEntry& entry) {
    const std::optional<std::string> json = entry.json();
    if (!json || !writeLine_) {
        return;
    }
    std::string line(prefix);
    line += *json;
    line += '\n';
    writeLine_(line);
}

StdoutDiagnosticsRecorder::LineWriter StdoutDiagnosticsRecorder::standardOutputWriter() {
    return writeToStandardOutput;
}

} // namespace velmora::input
