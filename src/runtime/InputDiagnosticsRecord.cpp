// The runtime's input diagnostics: one line in the log and one record on the standard output
// for every input milestone.
#include "runtime/InputWiring.h"

#include "base/DateFormat.h"
#include "input/InputDiagnosticsEntry.h"
#include "runtime/AppRuntime.h"
#include "runtime/RuntimePlatform.h"

#include <unistd.h>

namespace velmora::runtime {

// Does nothing until wireInput() has set both the supervisor and the recorder, so a hook that
// fires earlier in the wiring leaves neither line nor record. With event "lifecycle", note "x" and
// no takeover, the line reads "lifecycle readiness=... permission=... takeover=none note=x".
void InputWiring::recordDiagnostics(const std::string& event,
                                    const std::optional<std::string>& note) {
    if (!recorder_ || !supervisor_) {
        return;
    }
    const input::GestureInputProvider& provider = supervisor_->provider();
    // Described once, so that the log line and the record carry the same readiness.
    const std::string readiness = input::InputDiagnostics::describe(provider.readiness());
    std::string line = event + " readiness=" + readiness + " permission=" +
                       (adapter_ != nullptr ? adapter_->permissionStatus() : "unknown") +
                       " takeover=" +
                       (takeover_ ? input::InputDiagnostics::describe(takeover_->readiness())
                                  : "none");
    if (note) {
        line += " note=" + *note;
    }
    // The line is given away here and must not be read below; the record is filled from the
    // sources instead.
    logInput(std::move(line));

    input::InputDiagnosticsEntry entry;
    entry.timestamp = base::dateFormat::isoTime(platform_.wallClock->now());
    entry.event = event;
    entry.bundleID = platform_.bundle.bundleIdentifier;
    entry.pid = static_cast<std::int32_t>(::getpid());
    entry.executableSHA256 = facts_->executableSHA256();
    entry.osVersion = facts_->osVersion();
    entry.arch = std::string(input::InputDiagnostics::arch);
    entry.provider = std::string(provider.providerName());
    entry.readiness = readiness;
    // The adapter is null when the gated multitouch provider was chosen. The counters, sampling
    // times and device ids then keep the entry's defaults, and the two texts in the else branch
    // say why.
    if (adapter_ != nullptr) {
        entry.permissionListenEventAccess = adapter_->permissionStatus();
        entry.tapStatus = adapter_->tapStatus();
        const input::SystemGestureAdapter::Counters& counters = adapter_->counters();
        entry.eventCount = counters.eventCount;
        entry.contactFrameCount = counters.contactFrameCount;
        entry.fourContactFrameCount = counters.fourContactFrameCount;
        entry.recognizedSessionCount = counters.recognizedSessionCount;
        // Without a start the entry's field stays as it was made; the end is treated the same way
        // on its own.
        if (adapter_->samplingStart()) {
            entry.samplingStart = base::dateFormat::isoTime(*adapter_->samplingStart());
        }
        if (adapter_->samplingEnd()) {
            entry.samplingEnd = base::dateFormat::isoTime(*adapter_->samplingEnd());
        }
        entry.deviceIDs = adapter_->deviceIDsSeen();
    } else {
        entry.permissionListenEventAccess = "unknown (provider does not report)";
        entry.tapStatus = "notApplicable (provider has no tap)";
    }
    if (conflictMonitor_) {
        entry.conflictingLauncherClaimants = conflictMonitor_->claimantPIDs();
    }
    entry.plannedContact = false;
    entry.debugDylibSHA256 = facts_->debugDylibSHA256();
    entry.enumeratedDeviceCount = facts_->enumeratedMultitouchDevices();
    // The platform may leave this query out; false is then recorded, which a reader cannot tell
    // from a system that answered false.
    entry.reduceMotionSystemValue = platform_.reduceMotion ? platform_.reduceMotion() : false;
    entry.note = note;
    recorder_->record(entry);
}

} // namespace velmora::runtime
