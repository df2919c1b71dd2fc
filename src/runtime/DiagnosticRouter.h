#pragma once

#include "base/Executor.h"
#include "base/WeakPtr.h"
#include "diagnostics/DiagnosticCategory.h"
#include "diagnostics/DiagnosticSink.h"
#include "diagnostics/DiagnosticsLog.h"
#include "storage/StoreDiagnostics.h"

#include <chrono>
#include <memory>
#include <string>

namespace velmora::runtime {

// The one door through which every part of the run writes a diagnostics line. Lines are handed
// to the log in the order they were logged and the log writes them in that order, so the file
// keeps call order while no caller waits for it. Lines logged before the log is opened, and
// after it closed, are dropped. Main thread; the handlers it gives out may be called elsewhere.
class DiagnosticRouter {
public:
    // A router that hops lines logged on other threads onto `mainExecutor`, which outlives it.
    explicit DiagnosticRouter(base::Executor& mainExecutor) : mainExecutor_(mainExecutor) {}
    DiagnosticRouter(const DiagnosticRouter&) = delete;
    DiagnosticRouter& operator=(const DiagnosticRouter&) = delete;

    // From now on lines go to `log`.
    void open(std::unique_ptr<diagnostics::DiagnosticsLog> log);
    // Queues one line; returns at once and never fails.
    void logDiagnostic(diagnostics::DiagnosticCategory category, std::string message);
    // A sink that logs through this router while it exists. Main thread.
    diagnostics::DiagnosticSink sink();
    // A store's handler: from any thread, the line is logged in `category` on the main thread.
    storage::StoreDiagnosticHandler storeHandler(diagnostics::DiagnosticCategory category);
    // Writes out what was logged, waiting at most `bound`, and closes the log for good; true
    // when every line made it in time (or there was no log).
    bool close(std::chrono::milliseconds bound);

    // The log, once opened; null before.
    diagnostics::DiagnosticsLog* diagnosticsLog() const { return log_.get(); }

private:
    base::Executor& mainExecutor_; // not owned
    std::unique_ptr<diagnostics::DiagnosticsLog> log_ = nullptr;
    bool isClosed_ = false;
    // Sinks hold the router through this; last, so that they read null first.
    base::WeakPtrFactory<DiagnosticRouter> weakFactory_{this};
};

} // namespace velmora::runtime
