#pragma once

#include "base/CallbackChain.h"
#include "legacy/LegacyLayoutSummary.h"
#include "shell/Alert.h"
#include "shell/PanelWindow.h"

#include <functional>
#include <memory>
#include <optional>

namespace velmora::shell {

class OnboardingModel;
class SettingsModel;

// What the shell's panel controllers need of the platform: the panels' windows with their views,
// the alerts, and the few facts of the desktop they read. The platform's backend implements it,
// so the controllers stay free of it. Main thread.
class ShellPanels {
public:
    virtual ~ShellPanels() = default;

    // The settings panel showing `model`, hidden. Its controls send every change to the model's
    // host and refresh the model after a new shortcut is recorded. `model` outlives the panel.
    virtual std::unique_ptr<PanelWindow> makeSettingsPanel(SettingsModel& model) = 0;
    // The first-run panel showing `model`, hidden; its "Open System Settings…" button calls
    // `requestPermission`. `model` outlives the panel.
    virtual std::unique_ptr<PanelWindow>
    makeOnboardingPanel(OnboardingModel& model, std::function<void()> requestPermission) = 0;
    // The earlier-layout prompt telling `summary`, hidden; its buttons call `restore` and
    // `decline`.
    virtual std::unique_ptr<PanelWindow>
    makeLegacyRestorePrompt(const legacy::LegacyLayoutSummary& summary,
                            std::function<void()> restore, std::function<void()> decline) = 0;
    // Shows `alert` application-modal and answers the index of the button chosen; closing it
    // otherwise answers the last, the cancelling one.
    virtual int runAlert(const Alert& alert) = 0;
    // Whether the settings panel's shortcut recorder is taking keys now, so that the keys it
    // records do not trigger anything else.
    virtual bool isShortcutRecordingActive() const = 0;
    // The height in points of the main screen's visible frame; nothing without a screen.
    virtual std::optional<double> mainScreenVisibleHeight() const = 0;
    // Called each time the application becomes the active one.
    virtual base::CallbackChain<>& applicationDidBecomeActive() = 0;
};

} // namespace velmora::shell
