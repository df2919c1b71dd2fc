#include "live/ExecSignals.h"

#include <csignal>

namespace velmora::live {

void restoreSignalsForExec() noexcept {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaultAction, nullptr);
}

} // namespace velmora::live
