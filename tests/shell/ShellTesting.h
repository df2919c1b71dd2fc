/*
 * Stands in for the host, the windows and the window factory that the shell's models and
 * controllers work with, so tests can drive them without a real screen. A controller asks
 * FakeShellPanels for a window and hands over its button callbacks; the test then presses a button
 * by calling the stored function and reads the outcome from FakePanelWindow's counters. State
 * flows the other way through FakeSettingsHost: the test edits `snapshot`, and the code under test
 * sees it at its next read. The pointers to the windows do not own them, so they may be used only
 * while the window's owner keeps it.
 */
#pragma once

#include "base/CallbackChain.h"
#include "base/WeakPtr.h"
#include "shell/OnboardingModel.h"
#include "shell/PanelWindow.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsModel.h"
#include "shell/ShellPanels.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::shell::testing {

// A product shell stand-in: it answers a snapshot the test sets, applies every preference change
// to it at once (as the runtime does once it has saved it) and counts the other operations.
class FakeSettingsHost final : public SettingsHost {
public:
    // Counts every read, so a test can tell how often a refresh ran even when the snapshot did not
    // change.
    SettingsSnapshot settingsSnapshot() const override {
        ++snapshotReads;
        return snapshot;
    }
    void showSettings() override { calls.push_back("showSettings"); }
    void changePreferences(PreferencesChange change) override {
        calls.push_back("changePreferences");
        // Keeps the change as well as applying it, so a test can check both that one was sent and
        // what it did to the preferences.
        changes.push_back(change);
        change(snapshot.preferences);
    }
    void checkForUpdates() override { calls.push_back("checkForUpdates"); }
    void restartProduct() override { calls.push_back("restartProduct"); }
    void quit() override { calls.push_back("quit"); }
    // Answers as the test has set it; false stands for system settings that did not open.
    bool requestAccessibility() override {
        calls.push_back("requestAccessibility");
        return settingsOpen;
    }
    void addToDock() override { calls.push_back("addToDock"); }
    void exportDiagnostics() override { calls.push_back("exportDiagnostics"); }
    void restoreLegacyLayout() override { calls.push_back("restoreLegacyLayout"); }

    base::WeakPtr<SettingsHost> weak() { return weakFactory_.weak(); }

    SettingsSnapshot snapshot;
    bool settingsOpen = true; // what requestAccessibility() answers
    std::vector<std::string> calls;
    std::vector<PreferencesChange> changes;
    mutable int snapshotReads = 0;

private:
    // Declared last so that it is destroyed first: the weak pointers expire before the members
    // they lead to are gone.
    base::WeakPtrFactory<FakeSettingsHost> weakFactory_{this};
};

// A panel that records what its controller did to it.
class FakePanelWindow final : public PanelWindow {
public:
    bool isVisible() const override { return visible; }
    bool isOnActiveSpace() const override { return visible; }
    double alpha() const override { return alpha_; }
    void setAlpha(double alpha) override { alpha_ = alpha; }
    PanelLevel level() const override { return level_; }
    void setLevel(PanelLevel level) override { level_ = level; }
    // Counts every call, even one that asks for the size already set, so a needless resize shows
    // up in a test.
    void setContentSize(double width, double height) override {
        contentSize = {width, height};
        ++resizes;
    }
    void center() override { ++centres; }
    void bringToFront() override {
        visible = true;
        ++fronts;
    }
    // Hides the window without running the will-close handler, which is what sets it apart from
    // close().
    void orderOut() override { visible = false; }
    void close() override {
        // Closing a hidden window reports nothing, so closing twice calls the handler once.
        if (!visible) {
            return;
        }
        // Cleared before the handler runs, so a handler that calls close() again returns at the
        // check above. The handler comes last because it may drop the window's owner; no member is
        // read after it.
        visible = false;
        if (onWillClose_) {
            onWillClose_();
        }
    }
    void setOnWillClose(std::function<void()> onWillClose) override {
        onWillClose_ = std::move(onWillClose);
    }

    bool visible = false;
    std::pair<double, double> contentSize = {0, 0};
    int resizes = 0;
    int centres = 0;
    int fronts = 0;

private:
    double alpha_ = 1;
    PanelLevel level_ = PanelLevel::normal;
    std::function<void()> onWillClose_ = nullptr;
};

// Makes fake panels and keeps a pointer to the last of each kind with the buttons it was given.
class FakeShellPanels final : public ShellPanels {
public:
    std::unique_ptr<PanelWindow> makeSettingsPanel(SettingsModel&) override {
        auto panel = std::make_unique<FakePanelWindow>();
        // Taken before ownership passes to the caller. Making another panel of this kind replaces
        // the pointer.
        settingsPanel = panel.get();
        return panel;
    }
    std::unique_ptr<PanelWindow> makeOnboardingPanel(OnboardingModel&,
                                                     std::function<void()> request) override {
        auto panel = std::make_unique<FakePanelWindow>();
        onboardingPanel = panel.get();
        requestPermission = std::move(request);
        return panel;
    }
    std::unique_ptr<PanelWindow>
    makeLegacyRestorePrompt(const legacy::LegacyLayoutSummary&, std::function<void()> restoreButton,
                            std::function<void()> declineButton) override {
        auto panel = std::make_unique<FakePanelWindow>();
        promptPanel = panel.get();
        restore = std::move(restoreButton);
        decline = std::move(declineButton);
        return panel;
    }
    // Answers at once with `alertAnswer` and keeps the alert, so no test has to wait for a dialog.
    int runAlert(const Alert& alert) override {
        alerts.push_back(alert);
        return alertAnswer;
    }
    bool isShortcutRecordingActive() const override { return false; }
    std::optional<double> mainScreenVisibleHeight() const override { return screenHeight; }
    // Hands out the chain itself, so a test that calls `becameActive` reaches whatever the
    // controllers added to it.
    base::CallbackChain<>& applicationDidBecomeActive() override { return becameActive; }

    std::optional<double> screenHeight = 900;
    FakePanelWindow* settingsPanel = nullptr;
    FakePanelWindow* onboardingPanel = nullptr;
    FakePanelWindow* promptPanel = nullptr;
    std::function<void()> requestPermission = nullptr;
    std::function<void()> restore = nullptr;
    std::function<void()> decline = nullptr;
    std::vector<Alert> alerts;
    int alertAnswer = Alert::firstButton;
    base::CallbackChain<> becameActive;
};

} // namespace velmora::shell::testing
