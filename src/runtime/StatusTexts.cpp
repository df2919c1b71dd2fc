/*
 * Turns the runtime's current state into two kinds of text: a localised sentence for the user and
 * an unlocalised key=value summary for diagnostics. The user's sentence comes from a chain in
 * which the first cause found wins, so a catalog error hides storage issues and those hide any
 * gesture trouble. The gesture part has its own order, from a conflicting launcher through missing
 * permission to the listener's readiness. Nothing is stored between calls, and parts of the
 * runtime that may be null are tested before use, so the texts can be asked for before everything
 * is composed.
 */
#include "runtime/StatusTexts.h"

#include "base/DateFormat.h"
#include "base/Localized.h"
#include "coordinator/AppServices.h"
#include "coordinator/LayoutCoordinator.h"
#include "input/GlobalShortcut.h"
#include "runtime/AppRuntime.h"
#include "runtime/InputWiring.h"

namespace velmora::runtime {

namespace {

// `format` localised, with every "%@" replaced by `value`; the inserted text is not searched.
std::string filled(std::string_view format, const std::string& value) {
    std::string text = base::localized(format);
    // The search resumes behind the inserted value, so a value that itself contains "%@" is
    // neither expanded again nor able to loop forever. With the format "Quit %@" and a
    // three-character value, the match is at 5 and the next search starts at 8.
    for (std::size_t at = text.find("%@"); at != std::string::npos;
         at = text.find("%@", at + value.size())) {
        text.replace(at, 2, value);
    }
    return text;
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// A digest's first twelve characters; the words that stand for a missing digest stay whole.
std::string shortDigest(const std::string& digest) {
    // Only 64 lowercase hex digits count as a digest. Anything else, including uppercase hex, is
    // returned unshortened.
    const bool isHex = digest.size() == 64 &&
                       digest.find_first_not_of("0123456789abcdef") == std::string::npos;
    return isHex ? digest.substr(0, 12) : digest;
}

std::string cornerName(const std::optional<core::ScreenCorner>& corner) {
    return corner ? std::string(core::toString(*corner)) : "none";
}

} // namespace

std::optional<std::string> StatusTexts::statusText(const AppRuntime& runtime) {
    // An error here returns at once, so storage issues and gesture trouble stay unmentioned until
    // the catalog error is gone.
    if (const std::optional<core::LauncherError>& error = runtime.catalogRefresh().catalogError()) {
        return error->localizedMessage();
    }
    if (const coordinator::AppServices* services = runtime.services()) {
        std::string joined;
        for (const core::LauncherError& issue : services->persistenceIssues()) {
            // The separator goes in only once some text is there, so two issues read as "first
            // second" with no leading blank.
            joined += (joined.empty() ? "" : " ") + issue.localizedMessage();
        }
        if (!joined.empty()) {
            return joined;
        }
    }
    return inputStatusText(runtime);
}

std::string StatusTexts::permissionPaneName(int majorVersion) {
    // The name changes at major version 27: 26 still gives "Accessibility", 27 the longer name.
    // The result is localised before it is inserted into the permission sentence.
    return base::localized(majorVersion >= 27 ? "Device Control and Data Access" : "Accessibility");
}

std::optional<std::string> StatusTexts::inputStatusText(const AppRuntime& runtime) {
    const InputWiring& input = runtime.input();
    const input::InputSupervisor* supervisor = input.supervisor();
    // Without a supervisor there is no listener to report on, and the code below dereferences it,
    // so this test must stay first.
    if (supervisor == nullptr) {
        return std::nullopt;
    }
    if (input.conflictMonitor() != nullptr && input.conflictMonitor()->isConflicting()) {
        return filled("%@ is running, so pinch gestures are paused. Quit %@ to enable them; "
                      "opening Velmora from its app icon always works.",
                      input.conflictMonitor()->launcher().name);
    }
    // Missing services are treated like a switched-off pinch: no complaint about permission or
    // readiness.
    const coordinator::AppServices* services = runtime.services();
    if (services == nullptr || !services->effectivePreferences().entries.pinch) {
        return std::nullopt;
    }
    // Made only when shown: what grants the permission is read from the system.
    const auto permissionText = [&input] {
        std::string text =
            filled("Pinch, the Launchpad key and the hot corner need permission: turn on Velmora "
                   "in System Settings › Privacy & Security › %@. Opening Velmora from its app "
                   "icon always works.",
                   permissionPaneName(input.systemMajorVersion()));
        // What grants it on this system, when that is not the privacy pane.
        if (const std::string requirement = input.gestureRequirement(); !requirement.empty()) {
            text += " " + requirement;
        }
        return text;
    };
    // With no lifecycle the permission counts as granted here, which leaves the verdict to the
    // provider's readiness below.
    const bool trusted = input.lifecycle() == nullptr || input.lifecycle()->accessibilityTrusted();
    if (!trusted) {
        return permissionText();
    }
    const input::InputReadiness readiness = supervisor->provider().readiness();
    // The provider can still report a missing permission after the trust check passed, and then
    // the same text is shown. Verified and observing both mean there is nothing to tell.
    switch (readiness.kind()) {
    case input::InputReadiness::Kind::unavailable:
        return filled("Gestures unavailable: %@. Open Velmora from its app icon instead.",
                      readiness.reason());
    case input::InputReadiness::Kind::permissionRequired:
        return permissionText();
    case input::InputReadiness::Kind::verified:
    case input::InputReadiness::Kind::observing:
        break;
    }
    return std::nullopt;
}

std::string StatusTexts::diagnosticsSummary(const AppRuntime& runtime) {
    const InputWiring& input = runtime.input();
    const coordinator::AppServices* services = runtime.services();
    // This is a copy, and `entries` below refers into it, so both describe the same moment. Before
    // the services exist, the fallback preferences are reported instead.
    const core::PreferencesDocument preferences =
        services != nullptr ? services->effectivePreferences() : InputWiring::fallbackPreferences();
    const core::EntrySwitches& entries = preferences.entries;
    const bool recorded =
        input.shortcuts().shortcut(input::GlobalShortcut::toggleLauncher).has_value();
    std::string summary;
    const auto line = [&summary](const std::string& text) { summary += text + "\n"; };

    line(input.facts().versionSummary());
    line(std::string("accessibility=") + (input.accessibilityTrusted() ? "granted" : "notGranted"));
    line("listenTap=" + (input.supervisor() != nullptr
                             ? input::InputDiagnostics::describe(
                                   input.supervisor()->provider().readiness())
                             : std::string("none")));
    line("takeoverTap=" + (input.takeover() != nullptr
                               ? input::InputDiagnostics::describe(input.takeover()->readiness())
                               : std::string("none")));
    // The brackets qualify the switch before them: "hotkey=true(none)" means the switch is on but
    // no shortcut is recorded.
    line(std::string("entries pinch=") + boolText(entries.pinch) +
         " launchpadKey=" + boolText(entries.launchpadKey) + " hotkey=" + boolText(entries.hotkey) +
         "(" + (recorded ? "recorded" : "none") + ")" + " hotCorner=" +
         boolText(entries.hotCorner) + "(" + cornerName(preferences.hotCorner) + ")");
    line(std::string("conflictingLauncherRunning=") +
         boolText(input.conflictMonitor() != nullptr && input.conflictMonitor()->isConflicting()));
    line("persistenceIssues=" +
         std::to_string(services != nullptr ? services->persistenceIssues().size() : 0));
    line("exportedAt=" + base::dateFormat::isoTime(runtime.wallClock().now()));
    line("binaryID=" + shortDigest(input.facts().executableSHA256()) +
         " debugImageID=" + shortDigest(input.facts().debugDylibSHA256()));
    // The layout line is left out entirely when there is no coordinator, so a reader of the
    // summary cannot rely on line positions.
    if (const coordinator::LayoutCoordinator* coordinator = runtime.coordinator()) {
        line("layout " + coordinator->diagnosticSummary(std::nullopt));
    }
    line("view sort=" + std::string(core::toString(preferences.sortMode)) +
         " columns=" + std::to_string(preferences.gridColumns) +
         " rows=" + std::to_string(preferences.gridRows) +
         " hideNames=" + boolText(preferences.hideNames));
    return summary;
}

} // namespace velmora::runtime
