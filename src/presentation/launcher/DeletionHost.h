#pragma once

#include "core/model/LauncherError.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <string>

namespace velmora::recycling {
class ApplicationRecycling;
}

namespace velmora::presentation {

class DeletionConfirming;

// What deleting needs of the launcher view controller.
class DeletionHost {
public:
    virtual ~DeletionHost() = default;

    virtual const LauncherSceneReducer& scene() const = 0;
    virtual void render(bool animatedReflow) = 0;
    virtual void noteFailure(const core::LauncherError& error) = 0;
    // One line for the diagnostics log.
    virtual void diagnostic(const std::string& line) = 0;
    // What the runtime gave: the recycler, the confirmation, and who is told of a deletion.
    virtual recycling::ApplicationRecycling* activeRecycler() const = 0;
    virtual DeletionConfirming* activeConfirmer() const = 0;
    virtual void recycleSucceeded() = 0;
};

} // namespace velmora::presentation
