#pragma once

#include "presentation/scene/DragDropResolver.h"

#include <string>

namespace velmora::presentation {

// The names a drop's action goes by in the logs. Pure.
struct DropActionNames {
    DropActionNames() = delete;

    // For the tracking evidence: "reorder main slot 3", "reorder folder slot 0",
    // "createFolder", "moveIntoFolder", "cancel".
    static std::string evidenceKind(const DragDropResolver::DropAction& action);
    // For the diagnostics log: "reorderMain", "reorderFolder", "createFolder",
    // "moveIntoFolder", "cancel".
    static std::string diagnosticKind(const DragDropResolver::DropAction& action);
};

} // namespace velmora::presentation
