#pragma once

#include "live/FileDescriptor.h"

#include <signal.h>

#include <string_view>

namespace velmora::live {

// Turns SIGTERM into a readable descriptor that the main loop watches, so that the orderly
// shutdown runs on the main thread. A sigaction handler writes one byte per signal into a
// socket pair; ignoring the signal instead would lose it, because an ignored signal is
// discarded when it is sent. Only one may be installed at a time.
class TerminationSignalPipe {
public:
    // Installs the handler. Throws SystemError when the pair cannot be made or the handler
    // installed, and std::logic_error while another one is installed.
    TerminationSignalPipe();
    // Puts back the disposition it replaced and closes the pair.
    ~TerminationSignalPipe();
    TerminationSignalPipe(const TerminationSignalPipe&) = delete;
    TerminationSignalPipe& operator=(const TerminationSignalPipe&) = delete;

    // Readable once a signal has arrived and until takeSignals() reads it.
    int fileDescriptor() const { return readEnd_.get(); }
    // Reads what arrived without blocking; the number of signals since the last call.
    int takeSignals();

    // The signal's name as the shutdown note records it.
    static constexpr std::string_view signalName = "TERM";

private:
    FileDescriptor readEnd_ = {};
    FileDescriptor writeEnd_ = {};
    struct sigaction previous_ = {};
};

} // namespace velmora::live
