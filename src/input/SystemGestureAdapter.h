#pragma once

#include "base/Clock.h"
#include "base/Uuid.h"
#include "base/WallTime.h"
#include "base/WeakPtr.h"
#include "input/DockGestureFields.h"
#include "input/FourContactClassifier.h"
#include "input/GestureEventTapping.h"
#include "input/GestureInputProvider.h"
#include "input/GestureShapeSummary.h"
#include "input/PermissionProbe.h"
#include "input/TouchActivity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::input {

// The gesture provider over the system's trackpad frames. It owns a gesture tap and a
// four-contact classifier, keeps counters and the readiness, classifies positioned contact
// frames and forwards the samples. It also turns the system's own pinch, when the takeover
// swallows it, into a session of its own (an owned pinch). Main thread only.
class SystemGestureAdapter final : public GestureInputProvider {
public:
    // What the adapter asks of the system.
    struct Environment {
        // Whether this process may observe the trackpad; asked on every start and status.
        std::shared_ptr<PermissionProbe> permission = nullptr;
        // Makes a new, stopped tap; called on every start that has the permission.
        std::function<std::unique_ptr<GestureEventTapping>()> makeTap = {};
    };

    // Frame counters, all zero after each start.
    struct Counters {
        std::int64_t eventCount = 0; // frames received
        std::int64_t contactFrameCount =
            0; // positioned frames with contacts, outside owned pinches
        std::int64_t fourContactFrameCount = 0;  // classified frames with 4 or 5 active contacts
        std::int64_t recognizedSessionCount = 0; // `began` samples emitted

        friend bool operator==(const Counters&, const Counters&) = default;
    };

    // A system pinch the product drives its own session from.
    struct OwnedPinch {
        base::Uuid id = {}; // the session identifier of its samples
        PinchDirection direction = PinchDirection::inward;
        bool tracking = false; // false while only a candidate

        friend bool operator==(const OwnedPinch&, const OwnedPinch&) = default;
    };

    // The largest distance in seconds between the last unpositioned frame and a system pinch
    // event that adopts the pinch.
    static constexpr double ownedPinchAdoptionWindow = 0.35;

    // A stopped adapter. Its readiness is `unavailable` ("input not started") with the
    // permission, `permissionRequired` without it. `uptime` stamps cancellations and
    // interruptions, `wallClock` the sampling times; both outlive the adapter.
    SystemGestureAdapter(Environment environment, const base::UptimeClock& uptime,
                         const base::WallClock& wallClock);
    // Stops the tap, without reporting anything.
    ~SystemGestureAdapter() override;

    SystemGestureAdapter(const SystemGestureAdapter&) = delete;
    SystemGestureAdapter& operator=(const SystemGestureAdapter&) = delete;

    // "systemEvents".
    std::string_view providerName() const override { return "systemEvents"; }
    InputReadiness readiness() const override { return readiness_; }
    // 0, or 1 once the permission prompt has been requested.
    int permissionRequestCount() const override { return permissionRequestCount_; }
    // Starts the tap; while started, only replaces the sample handler. Throws
    // LauncherError permissionDenied without the permission (requesting it once per adapter)
    // and inputUnavailable when the tap cannot be made.
    void start(SampleHandler onSample) override;
    // Cancels what is in progress (its samples still delivered), stops the tap and forgets
    // the sample handler; readiness then reads "input stopped".
    void stop() override;

    // Takes one system pinch event that the takeover swallowed at uptime `time`; no fields
    // when the takeover ends the owned pinch.
    void acceptOwnedPinch(const std::optional<DockGestureFields>& fields, double time);
    // Cancels what the product was recognising and keeps the classifier quiet until the
    // fingers lift: the system has the gesture.
    void suppressOwnGesture();

    // The permission in diagnostics: "accessibilityOrListenAccess=granted (preflight; no
    // request)" and its variants.
    std::string permissionStatus() const;
    // The tap in diagnostics: "created (...)" or "notCreated (...)".
    std::string tapStatus() const;

    // Whether a tap is running.
    bool isStarted() const { return tap_ != nullptr; }
    const Counters& counters() const { return counters_; }
    // Wall-clock times of the last start and the last stop.
    const std::optional<base::WallTime>& samplingStart() const { return samplingStart_; }
    const std::optional<base::WallTime>& samplingEnd() const { return samplingEnd_; }
    // Devices of contact frames since the last start, each once, in order of appearance.
    const std::vector<std::string>& deviceIDsSeen() const { return deviceIDsSeen_; }
    const std::optional<OwnedPinch>& ownedPinch() const { return ownedPinch_; }
    // Uptime of the latest frame in which a touching contact had no position.
    const std::optional<double>& lastUnpositionedTime() const { return lastUnpositionedTime_; }
    const FourContactClassifier& classifier() const { return classifier_; }

    // Told `began`, `ended` or `cancelled` of each owned pinch.
    std::function<void(GesturePhase)> onSystemPinchPhase = {};
    // Told the shape of each finished classifier session.
    std::function<void(const GestureShapeSummary&)> onSessionShape = {};
    // Told every change of the readiness.
    std::function<void(const InputReadiness&)> onReadinessChanged = {};
    // Records every frame; reset to nothing touching when the adapter stops. Shared with the
    // runtime and the launcher view.
    std::shared_ptr<TouchActivity> touchActivity = nullptr;

private:
    void handleFrame(const RawGestureEvent& event);
    void handleInterruption();
    void cancelOwnedPinch();
    void emit(const std::vector<GestureSample>& samples);
    void emitOwned(const OwnedPinch& pinch, double time, double progress, GesturePhase phase);
    void setReadiness(InputReadiness readiness);
    bool hasPermission() const;

    Environment environment_;
    const base::UptimeClock& uptime_;
    const base::WallClock& wallClock_;
    FourContactClassifier classifier_;
    std::unique_ptr<GestureEventTapping> tap_ = nullptr; // present exactly while started
    std::shared_ptr<const SampleHandler> onSample_ = nullptr;
    InputReadiness readiness_ = InputReadiness::unavailable("input not started");
    Counters counters_ = {};
    std::optional<double> lastUnpositionedTime_ = std::nullopt;
    std::optional<OwnedPinch> ownedPinch_ = std::nullopt;
    std::optional<base::WallTime> samplingStart_ = std::nullopt;
    std::optional<base::WallTime> samplingEnd_ = std::nullopt;
    std::vector<std::string> deviceIDsSeen_ = {};
    int permissionRequestCount_ = 0;
    base::WeakPtrFactory<SystemGestureAdapter> weakFactory_{this};
};

} // namespace velmora::input
