#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "presentation/display/ForegroundContext.h"
#include "runtime/AppRuntime.h"
#include "runtime/BundleInfo.h"
#include "runtime/LaunchMode.h"
#include "runtime/MainMenu.h"
#include "runtime/ProductShell.h"
#include "runtime/ProductShellPlatform.h"
#include "runtime/RuntimePlatform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::runtime {

// Where every request of the system to the application arrives: the two launch notifications,
// a reopen, the menu's commands, the termination signal and the end of the run. It resolves the
// launch mode, starts the bookkeeping of the application in front, builds the runtime, runs its
// bootstrap and shows the launcher once. Main thread.
class AppDelegate {
public:
    using ForegroundEnvironmentFactory =
        std::function<std::unique_ptr<presentation::ForegroundContext::Environment>()>;
    // Keeps the termination-signal handling alive while held.
    using SignalSubscription = std::shared_ptr<void>;

    // What the process gives the delegate. Everything here outlives it.
    struct Host {
        LaunchMode::Environment environment = nullptr;
        std::vector<std::string> arguments = {};
        BundleInfo bundle = {};
        LaunchMode::SystemLogLine systemLog = nullptr;
        base::Executor* mainExecutor = nullptr;
        // The desktop's live bookkeeping of the application in front, and the inert one.
        ForegroundEnvironmentFactory liveForeground = nullptr;
        ForegroundEnvironmentFactory inertForeground = nullptr;
        // The platform the runtime is composed over, with `foreground` as its foreground context.
        std::function<RuntimePlatform(presentation::ForegroundContext& foreground)>
            runtimePlatform = nullptr;
        // Calls the handler on the main thread for every SIGTERM while the subscription is held.
        std::function<SignalSubscription(std::function<void()> handler)> handleTerminationSignal =
            nullptr;
        // Asks the application to terminate; applicationWillTerminate() follows.
        std::function<void()> terminate = nullptr;
        // Shows a modal alert with `message`, `informativeText` and one `button`.
        std::function<void(const std::string& message, const std::string& informativeText,
                           const std::string& button)>
            showAlert = nullptr;
        // What the product shell is made over; without panels no shell is made. The delegate
        // adds its terminate and its menu's commands.
        ProductShellPlatform shell = {};
    };

    // Defers a reopen by one main-loop turn.
    using ScheduleReopen = std::function<void(std::function<void()> work)>;

    // A delegate for `host`. By default a reopen is posted to the main executor, and nothing
    // overrides its handling.
    explicit AppDelegate(Host host, ScheduleReopen scheduleReopen = nullptr,
                         std::function<void()> reopenOverride = nullptr);
    ~AppDelegate();

    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Before the loop runs: resolves the mode and, unless this is a test host, starts the
    // bookkeeping of the application in front.
    void applicationWillFinishLaunching();
    // As the loop runs: unless this is a test host, installs the menu and the signal handling,
    // builds the runtime and starts its bootstrap, which shows the launcher once it succeeds.
    void applicationDidFinishLaunching();
    // A second start asked to reopen: toggles the launcher one main-loop turn later. Answers
    // false: the system's own reopen handling never runs.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // The application keeps running without windows.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // The end of the run: shuts the runtime down.
    void applicationWillTerminate();

    // The menu's commands.
    void showPalisor();
    void showSettings();
    void showGestureStatus();

    // The runtime, once built.
    AppRuntime* runtime() const { return runtime_.get(); }
    // The bootstrap started at launch; empty before.
    const base::TaskHandle<void>& bootstrapTask() const { return bootstrap_; }
    // The product shell, once the bootstrap succeeded in a normal run.
    ProductShell* shell() const { return shell_.get(); }
    // The main menu, once installed.
    const std::optional<MainMenu>& mainMenu() const { return mainMenu_; }
    presentation::ForegroundContext* foregroundContext() const { return foregroundContext_.get(); }

    // The line the system log gets when the bootstrap fails, before the error's description.
    static constexpr std::string_view bootstrapFailedPrefix = "palisor bootstrap failed: ";

private:
    LaunchMode resolveLaunchMode() const;
    void installMenu();
    void installTerminationSignalHandler();
    static base::Task<void> runBootstrap(base::WeakPtr<AppDelegate> self, LaunchMode mode);
    void bootstrapSucceeded(const LaunchMode& mode);
    void startShell(const LaunchMode& mode);
    void bringOnboardingForward();
    // Whether an update's relaunch started this process; the marker is used up.
    bool wasRelaunchedByUpdate() const;

    Host host_;
    ScheduleReopen scheduleReopen_;
    std::function<void()> reopenOverride_;
    std::unique_ptr<presentation::ForegroundContext> foregroundContext_ = nullptr;
    std::unique_ptr<AppRuntime> runtime_ = nullptr; // after the context, which it uses
    std::unique_ptr<ProductShell> shell_ = nullptr; // after the runtime, which it uses
    SignalSubscription terminationSignal_ = nullptr;
    std::optional<MainMenu> mainMenu_ = std::nullopt;
    base::TaskHandle<void> bootstrap_ = {};
    // Deferred work holds the delegate through this; last, so that it reads null first.
    base::WeakPtrFactory<AppDelegate> weakFactory_{this};
};

} // namespace velmora::runtime
