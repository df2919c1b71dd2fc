// The entry point: the application object, the live services, the delegate and the main loop.
// A second start of the program asks the running one to reopen and exits.
#include "LiveServices.h"

#include "live/ReopenClient.h"
#include "live/ReopenServer.h"
#include "live/RuntimeFolder.h"
#include "live/SystemLog.h"
#include "live/TerminationSignalPipe.h"
#include "presentation/display/InertForegroundEnvironment.h"
#include "runtime/AppDelegate.h"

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

// Runs `executable` in place of this process with the same arguments; returns only when that
// fails, which is written to standard error.
void relaunch(const std::filesystem::path& executable, char** argv) {
    std::vector<char*> arguments{const_cast<char*>(executable.c_str())};
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
        arguments.push_back(*argument);
    }
    arguments.push_back(nullptr);
    ::execv(executable.c_str(), arguments.data());
    std::cerr << "velmora: the updated program could not be started: " << std::strerror(errno)
              << "\n";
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

// The whole run, from the application object to the end of its loop; `relaunchTarget` is set
// when an installed update is to take this process over.
int runApplication(int argc, char** argv, std::optional<std::filesystem::path>& relaunchTarget) {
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

    const runtime::BundleInfo bundle = runtime::BundleInfo::mainBundle();
    auto services = std::make_unique<app::LiveServices>(mainExecutor);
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
    // An installed update ends the run in order; the new program then takes this process.
    host.runtimePlatform = [&services, &bundle,
                            &relaunchTarget](presentation::ForegroundContext& foreground) {
        return services->platform(bundle, foreground,
                                  [&relaunchTarget](const std::filesystem::path& executable) {
                                      relaunchTarget = executable;
                                      QCoreApplication::quit();
                                  });
    };
    host.handleTerminationSignal = watchTerminationSignal;
    host.terminate = [] { QCoreApplication::quit(); };
    host.showAlert = showAlert;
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
    std::optional<std::filesystem::path> relaunchTarget;
    const int status = runApplication(argc, argv, relaunchTarget);
    if (relaunchTarget) {
        relaunch(*relaunchTarget, argv);
    }
    return status;
}
