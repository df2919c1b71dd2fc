// The entry point: the application object, the live services, the delegate and the main loop.
// A second start of the program asks the running one to reopen and exits.
#include "LiveServices.h"

#include "base/LiveFileSystem.h"
#include "live/FileManagerReveal.h"
#include "live/InstalledBinaryRelauncher.h"
#include "live/ReopenClient.h"
#include "live/ReopenServer.h"
#include "live/RuntimeFolder.h"
#include "live/SystemLog.h"
#include "live/TerminationSignalPipe.h"
#include "live/XdgDirectories.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/shell/QtShellPanels.h"
#include "presentation/display/InertForegroundEnvironment.h"
#include "runtime/AppDelegate.h"
#include "runtime/GlobalShortcutStore.h"
#include "runtime/LiveShellActionsPlatform.h"
#include "runtime/LiveShellServices.h"
#include "runtime/StatusTexts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// The D-Bus and font libraries Qt loads keep buffers for the process's life.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libfontconfig.so\n";
}

namespace {

using namespace velmora;

std::optional<std::string> environmentValue(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// SIGTERM as a readable descriptor that the main loop watches.
struct TerminationSignalWatch {
    live::TerminationSignalPipe pipe;
    QSocketNotifier notifier{pipe.fileDescriptor(), QSocketNotifier::Read};
};

runtime::AppDelegate::SignalSubscription watchTerminationSignal(std::function<void()> handler) {
    auto watch = std::make_shared<TerminationSignalWatch>();
    QObject::connect(&watch->notifier, &QSocketNotifier::activated,
                     [pipe = &watch->pipe, handler = std::move(handler)] {
                         if (pipe->takeSignals() > 0) {
                             handler();
                         }
                     });
    return watch;
}

void showAlert(const std::string& message, const std::string& informativeText,
               const std::string& button) {
    QMessageBox box;
    // The texts may carry names from outside; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message));
    box.setInformativeText(QString::fromStdString(informativeText));
    box.addButton(QString::fromStdString(button), QMessageBox::AcceptRole);
    box.exec();
}

// Runs what the main thread still holds, for at most `milliseconds`.
void drainMainThread(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// The reopen channel of this user, or none when it cannot be opened (the run goes on without).
std::optional<std::filesystem::path> reopenSocketPath(const live::SystemLog& systemLog) {
    try {
        return live::RuntimeFolder::resolve() / std::string(live::ReopenServer::socketName);
    } catch (const std::exception& error) {
        systemLog.write(std::string("reopen channel unavailable: ") + error.what());
        return std::nullopt;
    }
}

// The whole run of `bundle`, from the application object to the end of its loop. A restart, or
// an installed update, asks `shellServices` to relaunch once the run has ended.
int runApplication(int argc, char** argv, const runtime::BundleInfo& bundle,
                   runtime::ShellServices& shellServices) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velmora");
    // An agent: no window of its own keeps it running, and none ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    qt::QtMainExecutor mainExecutor;
    const live::SystemLog systemLog;

    // A second start toggles the running launcher and leaves, before it builds anything.
    runtime::AppDelegate* delegate = nullptr;
    std::unique_ptr<live::ReopenServer> reopenServer;
    if (const auto socketPath = reopenSocketPath(systemLog)) {
        bool anotherListens = false;
        try {
            reopenServer = live::ReopenServer::start(*socketPath, mainExecutor, [&delegate] {
                if (delegate != nullptr) {
                    delegate->applicationShouldHandleReopen(false);
                }
            });
            anotherListens = reopenServer == nullptr;
        } catch (const std::exception& error) {
            systemLog.write(std::string("reopen channel unavailable: ") + error.what());
        }
        if (anotherListens) {
            if (live::ReopenClient::requestReopen(*socketPath)) {
                return EXIT_SUCCESS;
            }
            std::cerr << "velmora: another instance is running but did not answer\n";
            return EXIT_FAILURE;
        }
    }

    auto services = std::make_unique<app::LiveServices>(mainExecutor);
    // The product shell's desktop: the tray, the panels, the recorder's shortcuts.
    qt::QtStatusBar statusBar;
    runtime::GlobalShortcutStore shortcutStore([&services] { return services->shortcuts(); });
    qt::QtShellPanels panels(shortcutStore,
                             QString::fromStdString(runtime::StatusTexts::permissionPaneName(0)));
    runtime::AppDelegate::Host host;
    host.environment = environmentValue;
    for (int i = 1; i < argc; ++i) {
        host.arguments.emplace_back(argv[i]);
    }
    host.bundle = bundle;
    host.systemLog = [&systemLog](std::string_view line) { systemLog.write(line); };
    host.mainExecutor = &mainExecutor;
    host.liveForeground = [&services] { return services->foregroundEnvironment(); };
    host.inertForeground = [] {
        return std::make_unique<presentation::InertForegroundEnvironment>(
            static_cast<std::int32_t>(::getpid()));
    };
    // An installed update ends the run in order; the installed program, at the path this one
    // was started from, then takes this process.
    host.runtimePlatform = [&services, &bundle, &shellServices,
                            &panels](presentation::ForegroundContext& foreground) {
        runtime::RuntimePlatform platform =
            services->platform(bundle, foreground, [&shellServices](const std::filesystem::path&) {
                try {
                    shellServices.relaunch();
                } catch (const std::exception& error) {
                    std::cerr << "velmora: the updated program cannot be started: " << error.what()
                              << "\n";
                    return; // the new version runs from the next start
                }
                QCoreApplication::quit();
            });
        platform.input.recordingShortcut = [&panels] { return panels.isShortcutRecordingActive(); };
        return platform;
    };
    host.handleTerminationSignal = watchTerminationSignal;
    host.terminate = [] { QCoreApplication::quit(); };
    host.showAlert = showAlert;
    host.shell.panels = &panels;
    host.shell.statusBar = &statusBar;
    host.shell.services = &shellServices;
    host.shell.actions = [&services](runtime::ProductShellActions::Environment& environment,
                                     input::PermissionProbe& permission) {
        runtime::LiveShellActionsPlatform::apply(
            environment, live::XdgDirectories::Environment::ofThisProcess(),
            app::LiveServices::temporaryRoot(), live::FileManagerReveal(), services->fileSystem(),
            permission);
    };
    auto ownedDelegate = std::make_unique<runtime::AppDelegate>(std::move(host));
    delegate = ownedDelegate.get();

    delegate->applicationWillFinishLaunching();
    mainExecutor.post([delegate] { delegate->applicationDidFinishLaunching(); });
    const int status = QApplication::exec();

    reopenServer.reset();
    delegate->applicationWillTerminate();
    // What the last steps queued runs before the parts it works on go.
    drainMainThread(100);
    delegate = nullptr;
    ownedDelegate.reset();
    drainMainThread(50);
    services.reset();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Read before anything runs: an update moves the running file away from the installed path.
    base::LiveFileSystem files;
    const runtime::BundleInfo bundle = runtime::BundleInfo::mainBundle();
    runtime::LiveShellServices shellServices(
        runtime::LiveShellServices::Configuration::forThisUser(
            bundle, live::InstalledBinaryRelauncher::runningExecutable()),
        files);
    const int status = runApplication(argc, argv, bundle, shellServices);
    // The last step: the product starts again in place of this process when it was asked to.
    if (const std::optional<base::SystemError> failure = shellServices.relaunchIfRequested()) {
        std::cerr << "velmora: could not start again: " << failure->what() << "\n";
    }
    return status;
}
