#pragma once

#include <optional>
#include <string>

namespace velmora::runtime {

class AppRuntime;

// What the runtime says about itself: the launcher's status line, the gesture status and the
// summary that goes into an exported diagnostics archive. Every answer is made afresh from the
// runtime's parts. Main thread.
struct StatusTexts {
    StatusTexts() = delete;

    // A catalog failure, else the storage problems, else the gesture status.
    static std::optional<std::string> statusText(const AppRuntime& runtime);
    // Why gestures do not work now, if they do not.
    static std::optional<std::string> inputStatusText(const AppRuntime& runtime);
    // The name of the privacy pane that grants the permission on a system of `majorVersion`.
    static std::string permissionPaneName(int majorVersion);
    // The state of the run in lines, each ended by a line feed.
    static std::string diagnosticsSummary(const AppRuntime& runtime);
};

} // namespace velmora::runtime
