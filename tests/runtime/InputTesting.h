/*
 * Supplies the shared harness for tests that run the runtime with its input. The harness builds a
 * platform whose taps, permissions, workspace, shortcuts, pointer monitors and session events are
 * test doubles, and it keeps those doubles as members that tests change before or during a run. A
 * test normally calls `startInput`, then plays gesture frames, raises session events or edits
 * preferences, and each of these helpers runs the main executor until it is idle. Free functions
 * decode recorded kernel events into frames and turn a pinch into a spread.
 */
#pragma once

#include "input/EntryTesting.h"
#include "input/GlobalShortcut.h"
#include "input/InputDiagnosticsRecording.h"
#include "input/ManualPermissionProbe.h"
#include "input/ScriptedGestureFrames.h"
#include "input/TakeoverTesting.h"
#include "live/EvdevEventReader.h"
#include "live/EvdevTesting.h"
#include "runtime/RuntimeTesting.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace velmora::runtime::testing {

// Keeps every input record.
class KeptRecords final : public input::InputDiagnosticsRecording {
public:
    void record(const input::InputDiagnosticsEntry& entry) override { entries.push_back(entry); }
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& entry : entries) {
            names.push_back(entry.event);
        }
        return names;
    }
    std::vector<input::InputDiagnosticsEntry> entries;
};

// A session event source the test raises events through.
class ScriptedSessionEvents final : public input::LifecycleEventSource {
public:
    // The handler lives in a slot outside this object, because the runtime owns the source and the
    // test would otherwise have no way to reach it. The slot must outlive the source; it is filled
    // by `start` and emptied by `stop`.
    explicit ScriptedSessionEvents(input::LifecycleEventSource::Handler* slot) : slot_(slot) {}
    void start(Handler handler) override { *slot_ = std::move(handler); }
    void stop() override { *slot_ = nullptr; }

private:
    Handler* slot_;
};

// The frames a recorded kernel event stream of tests/live/fixtures decodes to.
inline std::vector<input::RawGestureEvent> recordedFrames(const std::string& fixture) {
    const live::testing::Recording recording = live::testing::loadRecording(fixture);
    auto device = std::make_unique<live::testing::FakeEvdevDevice>(recording.description);
    // The events are pushed before the device is moved into the reader, since the pointer is empty
    // afterwards.
    device->push(recording.events);
    live::EvdevEventReader reader(std::move(device));
    std::vector<input::RawGestureEvent> frames;
    reader.drain(frames, 0);
    return frames;
}

// The same frames with the fingers' places played backwards: a pinch becomes a spread.
inline std::vector<input::RawGestureEvent>
reversedPlaces(const std::vector<input::RawGestureEvent>& frames, double timeOffset) {
    // Works on a copy and reads places from `frames`. Reading them from `reversed` would give the
    // second half places that the first half had already overwritten.
    std::vector<input::RawGestureEvent> reversed = frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // With 3 frames, frame 0 takes its places from frame 2, frame 1 from itself and frame 2
        // from frame 0. Timestamps keep their own order and are just shifted by the offset, so
        // time still runs forward.
        const input::RawGestureEvent& mirror = frames[frames.size() - 1 - i];
        reversed[i].timestamp += timeOffset;
        for (std::size_t t = 0; t < reversed[i].touches.size(); ++t) {
            // Fingers are matched by id, because their position in the list may differ between
            // frames. A finger missing from the mirror frame keeps its own place.
            const auto match = std::find_if(
                mirror.touches.begin(), mirror.touches.end(),
                [&](const input::RawGestureTouch& touch) {
                    return touch.id == reversed[i].touches[t].id;
                });
            if (match != mirror.touches.end()) {
                reversed[i].touches[t].x = match->x;
                reversed[i].touches[t].y = match->y;
            }
        }
    }
    return reversed;
}

// A runtime whose input runs over test doubles: a scripted trackpad, a takeover tap, running
// applications, a shortcut component, pointer monitors and session events.
class InputHarness : public RuntimeHarness {
protected:
    // The run ends before the doubles it runs over go.
    ~InputHarness() override {
        // `runtime` belongs to the base class, so without this it would outlive the doubles
        // declared here, which are destroyed before the base. The shutdown may queue work, so the
        // executor runs once more before the runtime is released.
        if (runtime) {
            runtime->shutdown();
            main.runUntilIdle();
            runtime.reset();
        }
    }

    // The platform holds plain pointers to members and lambdas that capture `this`, so a runtime
    // built from it must not outlive the harness. The shared doubles are the same objects the
    // tests hold, so changes to them reach the running input.
    RuntimePlatform inputPlatform() {
        RuntimePlatform platform = RuntimeHarness::platform();
        platform.input.makeGestureTap = [this] { return frames->makeTap(); };
        platform.input.gesturePermission = gesturePermission;
        platform.input.accessibility = accessibility;
        platform.input.makeTakeoverTap = [this] {
            return std::make_unique<input::testing::ScriptedTakeoverTap>(takeoverTap);
        };
        platform.input.exposeProbe = exposeProbe;
        platform.input.workspace = &workspace;
        platform.input.conflictingLauncher = {"org.example.other", "Other Launcher"};
        platform.input.shortcuts = &shortcuts;
        platform.input.makePointerMonitors = [this] { return pointer.make(); };
        platform.input.makeLifecycleSources = [this] {
            std::vector<std::unique_ptr<input::LifecycleEventSource>> sources;
            sources.push_back(std::make_unique<ScriptedSessionEvents>(&sessionEvents));
            // An empty function counts as false, so tests that set nothing get the scripted source
            // alone.
            if (extraSources) {
                for (auto& source : extraSources()) {
                    sources.push_back(std::move(source));
                }
            }
            return sources;
        };
        platform.input.recorder = records;
        return platform;
    }

    void startInput() {
        // The handle is kept in the harness, so a test can look at the bootstrap after this
        // returns.
        runtime = std::make_unique<AppRuntime>(inputPlatform());
        bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
        main.runUntilIdle();
    }
    // Lets a settle arrive at once.
    void settle() {
        runtime->display().tick(1);
        main.runUntilIdle();
    }
    void play(const std::vector<input::RawGestureEvent>& steps) {
        // The frames are queued first and replayed in one go, so the executor runs after the last
        // frame and not between frames.
        for (const auto& frame : steps) {
            frames->append(frame);
        }
        frames->replayAll();
        main.runUntilIdle();
    }
    void raise(const input::LifecycleEvent& event) {
        // The slot is filled once the runtime has started its sources. Calling an empty
        // `std::function` would throw, and the assertion leaves this helper before that.
        ASSERT_TRUE(sessionEvents);
        sessionEvents(event);
        main.runUntilIdle();
    }
    // Changes the preferences and waits for the change to be saved.
    void change(PreferencesChanges::Change edit) {
        base::startTask(main, runtime->updatePreferences(std::move(edit)));
        main.runUntilIdle();
    }
    std::vector<std::string> messagesWith(const std::string& fragment) {
        std::vector<std::string> found;
        for (const std::string& message : loggedMessages()) {
            // Matches the fragment anywhere in a message and keeps the order of the log, so a
            // short fragment can pick up lines of several kinds.
            if (message.find(fragment) != std::string::npos) {
                found.push_back(message);
            }
        }
        return found;
    }

    std::shared_ptr<input::ScriptedGestureFrames> frames = input::ScriptedGestureFrames::make();
    std::shared_ptr<input::ManualPermissionProbe> gesturePermission =
        std::make_shared<input::ManualPermissionProbe>();
    std::shared_ptr<input::ManualPermissionProbe> accessibility =
        std::make_shared<input::ManualPermissionProbe>();
    std::shared_ptr<input::testing::TakeoverTapScript> takeoverTap =
        std::make_shared<input::testing::TakeoverTapScript>();
    std::shared_ptr<input::testing::FixedExposeProbe> exposeProbe =
        std::make_shared<input::testing::FixedExposeProbe>();
    input::testing::FakeWorkspace workspace;
    input::testing::FakeShortcutCenter shortcuts;
    input::testing::PointerMonitors pointer;
    input::LifecycleEventSource::Handler sessionEvents;
    // Read when the runtime asks for its sources, so a test has to set it before that point.
    std::function<std::vector<std::unique_ptr<input::LifecycleEventSource>>()> extraSources;
    std::shared_ptr<KeptRecords> records = std::make_shared<KeptRecords>();
};

} // namespace velmora::runtime::testing
