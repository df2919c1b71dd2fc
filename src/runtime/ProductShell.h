#pragma once

#include "base/WeakPtr.h"
#include "runtime/AppRuntime.h"
#include "runtime/LaunchMode.h"
#include "runtime/ProductShellActions.h"
#include "runtime/ProductShellPlatform.h"
#include "runtime/RuntimeLegacyRestore.h"
#include "shell/LegacyRestoreHost.h"
#include "shell/LegacyRestoreOffer.h"
#include "shell/OnboardingPanelController.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsPanelController.h"
#include "shell/StatusItemController.h"
#include "update/UpdateActivity.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::runtime {

// The product on top of the running launcher: the status item and its menu, the settings
// panel (which follows the launcher while it is on screen), the first-run panel and the
// earlier layout's prompt, and the operations they call. It builds the snapshot the panels and
// menus show and refreshes them after every change. Made by the delegate after a successful
// bootstrap in a normal run, started once, kept for the process's life. Main thread.
class ProductShell final : public shell::SettingsHost, private shell::LegacyRestoreHost {
public:
    // Whether the delegate makes a shell for `mode`: only a normal run has one.
    static bool isEnabled(const LaunchMode& mode, const LaunchMode::Environment& environment);

    // A shell over `runtime` (bootstrapped, outliving the shell) and `platform`, whose panels
    // must be given. Makes nothing on screen.
    ProductShell(AppRuntime& runtime, LaunchMode mode, ProductShellPlatform platform);
    ~ProductShell() override;
    ProductShell(const ProductShell&) = delete;
    ProductShell& operator=(const ProductShell&) = delete;

    // Installs the hooks on the runtime, shows the status item, queues the login item's
    // registration, opens the first-run panel on a first run and queues the earlier layout's
    // first-open offer. Once.
    void start();
    // The refresh after every change: the status item follows its preference, the open
    // panels show the new snapshot.
    void preferencesChanged();
    // Whether one of the shell's panels is on screen (the update waits for none).
    bool hasVisiblePanel() const;

    // SettingsHost.
    shell::SettingsSnapshot settingsSnapshot() const override;
    void showSettings() override;
    void changePreferences(shell::PreferencesChange change) override;
    void checkForUpdates() override;
    void restartProduct() override;
    void quit() override;
    bool requestAccessibility() override;
    void addToDock() override;
    void exportDiagnostics() override;
    void restoreLegacyLayout() override;

    // What the shell holds; for the delegate and tests.
    shell::SettingsPanelController& settingsController();
    // The status item's controller; null without a status area.
    shell::StatusItemController* statusItem();
    shell::OnboardingPanelController* onboarding() const { return onboarding_.get(); }
    const shell::LegacyRestoreOffer& legacyOffer() const { return *legacyOffer_; }
    const std::optional<std::string>& lastMessage() const { return lastMessage_; }
    bool settingsFollowLauncher() const { return settingsFollowLauncher_; }

    // Seconds after showSettings() at which the "settings shown" line is logged, and within
    // which a desktop switch is logged.
    static constexpr double settingsShownLineDelay = 0.6;
    static constexpr double spaceSwitchWindow = 3.0;

private:
    using Weak = base::WeakPtr<ProductShell>;

    // The launcher's progress by the display's state, limited to 0...1 (1 when not finite).
    double clampedProgress() const;
    bool isLauncherOnScreen() const { return clampedProgress() > 0; }
    bool isLauncherFullyShown() const { return clampedProgress() == 1; }
    bool showsMenuBarIcon() const;
    void applyStatusItem();
    // Opens the first-run panel.
    void showOnboarding();
    void onboardingClosed();
    void followLauncher(bool isPresented);
    void activeSpaceChanged();
    void logSettingsShown();
    ProductShellActions::Environment actionsEnvironment();
    static base::Task<void> checkNow(update::UpdateService* service);

    // LegacyRestoreHost.
    bool isOnboardingOpen() const override { return onboarding_ != nullptr; }
    void showMessage(std::string message) override;
    void noteFailure(const core::LauncherError& error) override;
    void refresh() override { preferencesChanged(); }
    void logLegacy(std::string line) override;

    AppRuntime& runtime_; // outlives the shell
    LaunchMode mode_;
    ProductShellPlatform platform_;
    std::unique_ptr<shell::SettingsPanelController> settingsController_ = nullptr; // first use
    std::unique_ptr<shell::StatusItemController> statusItem_ = nullptr;            // first use
    std::unique_ptr<shell::OnboardingPanelController> onboarding_ = nullptr;       // while open
    RuntimeLegacyRestore legacyRestore_;
    // The prompt, the offer held back and the restorable layout.
    std::unique_ptr<shell::LegacyRestoreOffer> legacyOffer_ = nullptr;
    std::optional<std::string> lastMessage_ = std::nullopt;
    update::UpdateActivity updateWithoutUpdater_ = update::UpdateActivity::idle();
    bool settingsFollowLauncher_ = false;
    std::optional<double> settingsShownAt_ = std::nullopt; // uptime seconds
    std::unique_ptr<ProductShellActions> actions_ = nullptr;
    std::function<void()> stopObservingSpaces_ = nullptr;
    bool started_ = false;
    // Callbacks and tasks hold the shell through this; last, so that they read null first.
    base::WeakPtrFactory<ProductShell> weakFactory_{this};
};

} // namespace velmora::runtime
