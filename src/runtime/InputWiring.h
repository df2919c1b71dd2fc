#pragma once

#include "base/Scheduler.h"
#include "base/WeakPtr.h"
#include "core/model/PreferencesDocument.h"
#include "input/GestureInputProvider.h"
#include "input/GlobalShortcutCenter.h"
#include "input/HotCornerEntry.h"
#include "input/HotkeyEntry.h"
#include "input/InputDiagnostics.h"
#include "input/InputDiagnosticsRecording.h"
#include "input/InputSupervisor.h"
#include "input/LauncherConflictMonitor.h"
#include "input/PermissionProbe.h"
#include "input/SystemGestureAdapter.h"
#include "input/TakeoverController.h"
#include "input/WorkspaceApplicationObserving.h"
#include "input/lifecycle/InputLifecycleController.h"
#include "input/lifecycle/LifecycleMonitor.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora::runtime {

class AppRuntime;
struct RuntimePlatform;

// The run's input: the gesture provider and its supervisor, the conflicting-launcher monitor,
// the input lifecycle with its session events, the takeover of the launcher key and the
// system's pinch, the global shortcut and the hot corner, the permission watch and the input
// records. Built once by the bootstrap and stopped by the shutdown; every callback it installs
// holds it weakly. Main thread.
class InputWiring {
public:
    // The reason the gated multitouch provider reports.
    static constexpr std::string_view multitouchGatedReason =
        "multitouch provider is gated: the ADR-0001 switch condition (granted permission plus a "
        "completed planned-gesture experiment with no usable system input) is unmet";
    // How often the permission is asked again, and how long a takeover rebuild waits, in seconds.
    static constexpr double accessibilityWatchInterval = 1.0;
    static constexpr double takeoverRebuildDelay = 0.5;

    // The input of `runtime`, over `platform`; both outlive it. The shortcut and hot-corner
    // entries exist from here on; the rest is built by wireInput().
    InputWiring(AppRuntime& runtime, const RuntimePlatform& platform);
    ~InputWiring();

    InputWiring(const InputWiring&) = delete;
    InputWiring& operator=(const InputWiring&) = delete;

    // Builds the chain from the provider to the session events; once.
    void wireInput();
    // The effective preferences, or the fallback document without services.
    core::PreferencesDocument inputPreferences() const;
    // Every entry off, no corner, the default grid: what input reads without services.
    static core::PreferencesDocument fallbackPreferences();
    // Hands one sample to the display coordinator by its phase.
    void consumeMeasured(const input::GestureSample& sample);
    // Switches the global shortcut and the hot corner on or off.
    void applyEntries();
    // Writes one input diagnostic line and one record.
    void recordDiagnostics(const std::string& event, const std::optional<std::string>& note);
    // The re-arm half of re-arm-and-toggle: clears the obstacles and brings input back when it
    // is not running.
    void rearm();
    // The screen the launcher was shown on went away.
    void presentedScreenLost();

    // The first steps of the shutdown: the session events, the hot corner, the shortcut and the
    // takeover stop, and no delayed work of input is left.
    void stopEntriesAndTakeover();
    // A later step: stops the provider; answers whether it was running.
    bool stopProvider();

    // Whether this process may take over the session's input now.
    bool accessibilityTrusted() const;
    // What grants the trackpad's permission on this system, when it says; empty otherwise.
    std::string gestureRequirement() const { return gesturePermission_->requirement(); }
    // The system's major version, as the permission texts name their pane by it.
    int systemMajorVersion() const;
    // "tracking", "shown", "hidden" by the display's state.
    std::string settleStateWord() const;
    // The log line of a takeover decision: "takeover swallow reason=pinch while hidden
    // context=normal probeMs=12.3".
    static std::string takeoverDecisionLine(const input::TakeoverArbiter::Decision& decision);

    // What was built; null before wireInput().
    input::InputSupervisor* supervisor() const { return supervisor_.get(); }
    input::SystemGestureAdapter* adapter() const { return adapter_; }
    input::LauncherConflictMonitor* conflictMonitor() const { return conflictMonitor_.get(); }
    input::InputLifecycleController* lifecycle() const { return lifecycle_.get(); }
    input::TakeoverController* takeover() const { return takeover_.get(); }
    input::LifecycleMonitor* lifecycleMonitor() const { return lifecycleMonitor_.get(); }
    input::HotkeyEntry& hotkeyEntry() { return *hotkeyEntry_; }
    input::HotCornerEntry& hotCornerEntry() { return *hotCornerEntry_; }
    input::GlobalShortcutCenter& shortcuts() const { return *shortcuts_; }
    const input::InputDiagnostics& facts() const { return *facts_; }
    bool isTakeoverRebuildPending() const { return takeoverRebuildPending_; }
    bool lastAccessibilityTrusted() const { return lastAccessibilityTrusted_; }

private:
    void makeProvider();
    void wireAdapterHooks();
    void makeLifecycle();
    void wireTakeover();
    void wireConflictChanges();
    void wireEntryTriggers();
    void startLifecycleMonitor();
    void startAccessibilityWatch();
    void accessibilityTick();
    void requestTakeoverRebuild();
    input::TakeoverState takeoverState() const;
    void logInput(std::string line) const;

    AppRuntime& runtime_;
    const RuntimePlatform& platform_;
    // Stand-ins for what the platform leaves out.
    std::unique_ptr<input::GlobalShortcutCenter> inertShortcuts_;
    std::unique_ptr<input::WorkspaceApplicationObserving> inertWorkspace_;
    std::shared_ptr<input::PermissionProbe> gesturePermission_;
    std::shared_ptr<input::PermissionProbe> accessibility_;
    input::GlobalShortcutCenter* shortcuts_ = nullptr;  // the platform's or the inert one
    input::WorkspaceApplicationObserving* workspace_ = nullptr;
    std::unique_ptr<input::InputDiagnostics> facts_;
    // The entries exist for the whole run.
    std::unique_ptr<input::HotkeyEntry> hotkeyEntry_;
    std::unique_ptr<input::HotCornerEntry> hotCornerEntry_;

    // Built by wireInput(), in this order.
    std::shared_ptr<input::GestureInputProvider> provider_ = nullptr;
    input::SystemGestureAdapter* adapter_ = nullptr; // the provider, when it is the adapter
    std::unique_ptr<input::InputSupervisor> supervisor_;
    std::shared_ptr<input::InputDiagnosticsRecording> recorder_ = nullptr;
    std::unique_ptr<input::LauncherConflictMonitor> conflictMonitor_;
    std::unique_ptr<input::InputLifecycleController> lifecycle_;
    std::unique_ptr<input::TakeoverController> takeover_;
    std::unique_ptr<input::LifecycleMonitor> lifecycleMonitor_;

    bool isWired_ = false;
    bool lastAccessibilityTrusted_ = false;
    base::TimerHandle accessibilityWatch_ = {};
    bool takeoverRebuildPending_ = false;
    base::TimerHandle takeoverRebuild_ = {};
    bool isStopped_ = false;
    // Callbacks hold the wiring through this; last, so that they read null first.
    base::WeakPtrFactory<InputWiring> weakFactory_{this};
};

} // namespace velmora::runtime
