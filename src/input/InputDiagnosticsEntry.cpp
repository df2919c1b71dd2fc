#include "input/InputDiagnosticsEntry.h"

#include <nlohmann/json.hpp>

namespace velmora::input {

std::optional<std::string> InputDiagnosticsEntry::json() const {
    // Keys keep the order they are added in.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["timestamp"] = timestamp;
    object["event"] = event;
    if (bundleID) {
        object["bundleID"] = *bundleID;
    }
    object["pid"] = pid;
    object["executableSHA256"] = executableSHA256;
    object["osVersion"] = osVersion;
    object["arch"] = arch;
    object["provider"] = provider;
    object["permissionListenEventAccess"] = permissionListenEventAccess;
    object["tapStatus"] = tapStatus;
    object["readiness"] = readiness;
    object["eventCount"] = eventCount;
    object["contactFrameCount"] = contactFrameCount;
    object["fourContactFrameCount"] = fourContactFrameCount;
    object["recognizedSessionCount"] = recognizedSessionCount;
    object["conflictingLauncherClaimants"] = conflictingLauncherClaimants;
    object["plannedContact"] = plannedContact;
    object["debugDylibSHA256"] = debugDylibSHA256;
    if (samplingStart) {
        object["samplingStart"] = *samplingStart;
    }
    if (samplingEnd) {
        object["samplingEnd"] = *samplingEnd;
    }
    object["deviceIDs"] = deviceIDs;
    if (enumeratedDeviceCount) {
        object["enumeratedDeviceCount"] = *enumeratedDeviceCount;
    }
    if (reduceMotionSystemValue) {
        object["reduceMotionSystemValue"] = *reduceMotionSystemValue;
    }
    if (note) {
        object["note"] = *note;
    }
    try {
        return object.dump();
    } catch (const nlohmann::ordered_json::type_error&) {
        return std::nullopt; // a text that is not UTF-8
    }
}

} // namespace velmora::input
