#pragma once

#include "input/InputDiagnosticsRecording.h"

#include <functional>
#include <string_view>

namespace velmora::input {

// Prints each record as one line, "INPUT-DIAGNOSTICS " and its JSON, on the process's standard
// output. A record that cannot be encoded, and a line that cannot be written, are dropped
// without a word.
class StdoutDiagnosticsRecorder final : public InputDiagnosticsRecording {
public:
    using LineWriter = std::function<void(std::string_view line)>;

    // The marker in front of every record.
    static constexpr std::string_view prefix = "INPUT-DIAGNOSTICS ";

    // A recorder writing through `writeLine` (each call one whole line with its line feed);
    // the default writes it to standard output at once.
    explicit StdoutDiagnosticsRecorder(LineWriter writeLine = standardOutputWriter());

    // Writes the record's line.
    void record(const InputDiagnosticsEntry& entry) override;

    // Writes a line to file descriptor 1 unbuffered, so that none is lost at exit; a closed
    // pipe or any other write error drops it (without SIGPIPE).
    static LineWriter standardOutputWriter();

private:
    LineWriter writeLine_;
};

} // namespace velmora::input
