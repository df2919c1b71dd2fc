/*
 * Passes lines to an owned log, directly or through handlers that hold the router weakly and so do
 * nothing once it is gone. Opening and logging both heed the closed flag, which is never reset.
 */
#include "runtime/DiagnosticRouter.h"

#include <utility>

namespace velmora::runtime {

void DiagnosticRouter::open(std::unique_ptr<diagnostics::DiagnosticsLog> log) {
    if (!isClosed_) {
        log_ = std::move(log);
    }
}

void DiagnosticRouter::logDiagnostic(diagnostics::DiagnosticCategory category,
                                     std::string message) {
    if (log_ && !isClosed_) {
        log_->record(category, std::move(message));
    }
}

diagnostics::DiagnosticSink DiagnosticRouter::sink() {
    return [weak = weakFactory_.weak()](diagnostics::DiagnosticCategory category,
                                        std::string message) {
        if (DiagnosticRouter* router = weak.get()) {
            router->logDiagnostic(category, std::move(message));
        }
    };
}

storage::StoreDiagnosticHandler
DiagnosticRouter::storeHandler(diagnostics::DiagnosticCategory category) {
    // The executor's address is captured separately, since reaching it through the router would
    // mean reading the weak handle on the calling thread. The line is copied because the reference
    // may end before the posted task runs.
    return
        [weak = weakFactory_.weak(), executor = &mainExecutor_, category](const std::string& line) {
            // The weak handle is read on the main thread only.
            executor->post([weak, category, line] {
                if (DiagnosticRouter* router = weak.get()) {
                    router->logDiagnostic(category, line);
                }
            });
        };
}

bool DiagnosticRouter::close(std::chrono::milliseconds bound) {
    // Set first, so that no further line is recorded once the shutdown begins.
    isClosed_ = true;
    return log_ == nullptr || log_->shutdown(bound);
}

} // namespace velmora::runtime
