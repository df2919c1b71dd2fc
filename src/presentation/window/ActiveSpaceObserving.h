#pragma once

#include <functional>

namespace velmora::presentation {

// Tells when the user switches to another workspace (virtual desktop). Main thread.
class ActiveSpaceObserving {
public:
    using Cancel = std::function<void()>;

    virtual ~ActiveSpaceObserving() = default;

    // Calls `handler` on the main thread after every change of the active workspace, until the
    // returned closure is called; after that call it never calls again.
    virtual Cancel observeActiveSpaceChanges(std::function<void()> handler) = 0;
};

} // namespace velmora::presentation
