#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::input {

// Keeps one observation of the running applications alive; dropping it ends the observation.
class WorkspaceObservation {
public:
    virtual ~WorkspaceObservation() = default;
};

// Access to the running applications, by bundle identifier. Main thread only.
class WorkspaceApplicationObserving {
public:
    virtual ~WorkspaceApplicationObserving() = default;

    // Calls `handler` on the main thread whenever a process of `bundleIdentifier` starts
    // (`launches`) or ends (otherwise), for as long as the answer is kept.
    virtual std::unique_ptr<WorkspaceObservation>
    add(const std::string& bundleIdentifier, bool launches, std::function<void()> handler) = 0;
    // The processes of `bundleIdentifier` running now, in the system's order.
    virtual std::vector<std::int32_t> runningPIDs(const std::string& bundleIdentifier) const = 0;
};

} // namespace velmora::input
