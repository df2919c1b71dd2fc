#pragma once

#include "base/CallbackChain.h"
#include "platform/qt/QtX11Desktop.h"
#include "shell/ShellPanels.h"
#include "shell/ShortcutStore.h"

#include <QMetaObject>
#include <QString>

namespace velmora::qt {

// The shell's panels in Qt Widgets: the settings form, the first-run steps and the restore
// prompt, each in its own top-level window; the alerts as message boxes. Main thread; needs a
// QApplication.
class QtShellPanels final : public shell::ShellPanels {
public:
    // The settings panel's recorder keeps the global shortcut in `shortcuts` (which outlives
    // the panels); `permissionPaneName` names where the input permission is granted.
    QtShellPanels(shell::ShortcutStore& shortcuts, QString permissionPaneName);
    ~QtShellPanels() override;
    QtShellPanels(const QtShellPanels&) = delete;
    QtShellPanels& operator=(const QtShellPanels&) = delete;

    std::unique_ptr<shell::PanelWindow> makeSettingsPanel(shell::SettingsModel& model) override;
    std::unique_ptr<shell::PanelWindow>
    makeOnboardingPanel(shell::OnboardingModel& model,
                        std::function<void()> requestPermission) override;
    std::unique_ptr<shell::PanelWindow>
    makeLegacyRestorePrompt(const legacy::LegacyLayoutSummary& summary,
                            std::function<void()> restore, std::function<void()> decline) override;
    int runAlert(const shell::Alert& alert) override;
    // True while the key window's focus is in a shortcut recorder.
    bool isShortcutRecordingActive() const override;
    std::optional<double> mainScreenVisibleHeight() const override;
    base::CallbackChain<>& applicationDidBecomeActive() override { return becameActive_; }

private:
    shell::ShortcutStore& shortcuts_;
    QString paneName_;
    QtX11Desktop desktop_;
    base::CallbackChain<> becameActive_;
    QMetaObject::Connection stateConnection_;
};

} // namespace velmora::qt
