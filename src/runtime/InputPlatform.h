#pragma once

#include "input/ConflictingLauncher.h"
#include "input/GestureEventTapping.h"
#include "input/PointerMotionMonitoring.h"
#include "input/TakeoverEventTapping.h"
#include "input/lifecycle/LifecycleEventSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora::input {
class GlobalShortcutCenter;
class InputDiagnosticsRecording;
class PermissionProbe;
class SystemExposeContextProbing;
class WorkspaceApplicationObserving;
} // namespace velmora::input

namespace velmora::runtime {

// What the system gives the run's input: the trackpad and its permission, the takeover tap, the
// running applications, the global shortcuts, the pointer, the session's events and where the
// input records go. The live values come from the program's entry point; tests give their own.
// Whatever is left out stands for a system that offers nothing of it. What is pointed to
// outlives the runtime.
struct InputPlatform {
    // Makes a gesture tap over the trackpads; none: no trackpad input.
    std::function<std::unique_ptr<input::GestureEventTapping>()> makeGestureTap = {};
    // Whether the trackpads may be observed; none: they may.
    std::shared_ptr<input::PermissionProbe> gesturePermission = nullptr;
    // Whether this process may take over the session's input (its shortcut, its corner, its
    // launcher key); none: it may.
    std::shared_ptr<input::PermissionProbe> accessibility = nullptr;
    // Makes the takeover's tap; none: the takeover never starts.
    std::function<std::unique_ptr<input::TakeoverEventTapping>()> makeTakeoverTap = {};
    // Whether the system shows one of its exposé states; none: never.
    std::shared_ptr<input::SystemExposeContextProbing> exposeProbe = nullptr;
    // The running applications; none: no conflicting launcher ever runs.
    input::WorkspaceApplicationObserving* workspace = nullptr;
    input::ConflictingLauncher conflictingLauncher = input::ConflictingLauncher::configured();
    // The global-shortcut component; none: no shortcut ever fires.
    input::GlobalShortcutCenter* shortcuts = nullptr;
    // Makes the monitors of pointer movement for the hot corner; none: no corner fires.
    std::function<std::vector<std::unique_ptr<input::PointerMotionMonitoring>>()>
        makePointerMonitors = {};
    // Makes the sources of sleep, lock and session events (the application's own resignation
    // is added by the runtime); none: only the resignation.
    std::function<std::vector<std::unique_ptr<input::LifecycleEventSource>>()>
        makeLifecycleSources = {};
    // Where the input records go; none: the standard output.
    std::shared_ptr<input::InputDiagnosticsRecording> recorder = nullptr;
    // Whether the settings panel's shortcut recorder takes keys now.
    std::function<bool()> recordingShortcut = [] { return false; };
    // The major version of the system whose privacy settings the permission texts name; this
    // platform has none of its own.
    int systemMajorVersion = 0;
};

} // namespace velmora::runtime
