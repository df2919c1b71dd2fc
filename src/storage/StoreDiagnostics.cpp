#include "storage/StoreDiagnostics.h"

#include "base/DiagnosticLine.h"

namespace velmora::storage {

void reportUnconfirmedDurability(const StoreDiagnosticHandler& handler,
                                 const std::filesystem::path& file,
                                 const base::ReplaceResult& replaced) {
    if (!replaced.unconfirmedDurability || !handler) {
        return;
    }
    const base::SystemError& error = *replaced.unconfirmedDurability;
    try {
        handler(base::DiagnosticLine("saveDurabilityUnconfirmed")
                    .add("file", file.filename().string())
                    .add("domain", error.domain())
                    .add("code", error.code())
                    .text());
    } catch (...) {
        // The save has happened; a line that could not be recorded does not undo it.
    }
}

} // namespace velmora::storage
