#pragma once

#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"

#include <optional>
#include <string>

namespace velmora::core {

// The one-line state summary that ends the layout coordinator's diagnostic lines: which document
// is shown, whether an edit or a retry is pending, and how much of it the catalog lacks.
struct LayoutDiagnosticSummary {
    LayoutDiagnosticSummary() = delete;

    // The coordinator's flags that the summary reports.
    struct Flags {
        bool isReadOnly = false;
        bool needsPersistenceRetry = false;
    };

    // The summary of `draft` when an edit session is open, else of `committed`, measured against
    // `catalog`; without a catalog the catalog-dependent values read "unknown". Only reads.
    static std::string text(const LayoutDocument& committed,
                            const std::optional<LayoutDocument>& draft, Flags flags,
                            const std::optional<CatalogSnapshot>& catalog);
};

} // namespace velmora::core
