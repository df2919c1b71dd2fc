// The product shell's snapshot: what the settings and first-run panels and the menus show,
// built afresh from the runtime and the shell on every request.
#include "runtime/ProductShell.h"

#include "coordinator/AppServices.h"
#include "input/GlobalShortcut.h"
#include "runtime/EntryStatusTexts.h"
#include "runtime/InputWiring.h"
#include "runtime/StatusTexts.h"
#include "shell/UpdateLine.h"

namespace velmora::runtime {
namespace {

// Takes the caller's preferences instead of asking the runtime again, so the texts agree with the
// preferences in the same snapshot.
EntryStatusTexts entryStatusTexts(const AppRuntime& runtime,
                                  const core::PreferencesDocument& preferences) {
    const InputWiring& input = runtime.input();
    EntryStatusTexts::Facts facts;
    facts.entries = preferences.entries;
    // The monitor, like the takeover and the supervisor below, may be null; that reads as false.
    facts.conflict = input.conflictMonitor() != nullptr && input.conflictMonitor()->isConflicting();
    facts.conflictingLauncherName = runtime.platform().input.conflictingLauncher.name;
    facts.trusted = input.accessibilityTrusted();
    facts.permissionPane = StatusTexts::permissionPaneName(input.systemMajorVersion());
    facts.takeoverTapInstalled = input.takeover() != nullptr && input.takeover()->isTapInstalled();
    facts.inputRunning = input.supervisor() != nullptr && input.supervisor()->isRunning();
    facts.shortcutRecorded =
        input.shortcuts().shortcut(input::GlobalShortcut::toggleLauncher).has_value();
    facts.hotkeyEnabled = input.hotkeyEntry().isEnabled();
    // Chosen and watched are separate facts: a corner can be set in the preferences while no
    // detector exists for it.
    facts.cornerChosen = preferences.hotCorner.has_value();
    facts.cornerWatched = input.hotCornerEntry().detector().has_value();
    return EntryStatusTexts::make(facts);
}

} // namespace

// The preferences are filled in first because the entry texts and the corner conflict are worked
// out from them. `legacyOffer_` is used without a null test, so it must be set before the first
// call.
shell::SettingsSnapshot ProductShell::settingsSnapshot() const {
    shell::SettingsSnapshot snapshot;
    const coordinator::AppServices* services = runtime_.services();
    snapshot.preferences =
        services != nullptr ? services->effectivePreferences() : InputWiring::fallbackPreferences();
    snapshot.accessibilityTrusted = runtime_.input().accessibilityTrusted();
    EntryStatusTexts texts = entryStatusTexts(runtime_, snapshot.preferences);
    snapshot.pinchStatus = std::move(texts.pinch);
    snapshot.launchpadKeyStatus = std::move(texts.launchpadKey);
    snapshot.hotkeyStatus = std::move(texts.hotkey);
    snapshot.hotCornerStatus = std::move(texts.hotCorner);
    // Testing for a value first guards the dereference; with no corner chosen there is no
    // conflict.
    snapshot.hotCornerConflict = snapshot.preferences.hotCorner.has_value() &&
                                 input::SystemHotCornerReader::isOccupied(
                                     *snapshot.preferences.hotCorner, platform_.hotCorners);
    snapshot.dockPinned = platform_.services != nullptr && platform_.services->isDockPinned();
    snapshot.version = runtime_.platform().bundle.shortVersion.value_or("?");
    // The shell's own message hides the one from the preferences, which shows again once an action
    // sets an empty message.
    snapshot.statusMessage = lastMessage_ ? lastMessage_ : runtime_.preferences().statusMessage();
    snapshot.legacyRestoreAvailable = legacyOffer_->isRestoreAvailable();
    const update::UpdateService* updates = runtime_.updates();
    // Without an update service the shell's own activity, idle at first, stands in. The launcher
    // counts as on screen at any progress above 0, so 0.2 during an opening is enough.
    snapshot.update = shell::UpdateLine::make(
        updates != nullptr ? updates->activity() : updateWithoutUpdater_, isLauncherOnScreen());
    return snapshot;
}

} // namespace velmora::runtime
