/*
 * Fills a RuntimePlatform with this desktop's implementations and lends it the objects that
 * LiveServices owns. platform() resolves the folders and the running executable, points the fields
 * at members, and ends with addInput(), which adds the gesture, key, shortcut, pointer and session
 * sources. Members are lent as raw pointers, so the LiveServices object must outlive the platform
 * and whatever the platform's factories make. Paths from the environment count only when absolute,
 * and a home or executable path that cannot be found stays unset instead of stopping the run.
 */
#include "LiveServices.h"

#include "base/TimeZone.h"
#include "input/NullSystemExposeContextProbe.h"
#include "live/EvdevGestureEventTap.h"
#include "live/LiveInputDiagnosticsEnvironment.h"
#include "live/LogindSessionEvents.h"
#include "live/ProcRunningApplications.h"
#include "live/SpawnedProcessRunner.h"
#include "live/TouchpadPermissionProbe.h"
#include "live/WorkspaceApplicationOpener.h"
#include "live/X11ForegroundEnvironment.h"
#include "live/X11LauncherKeyTap.h"
#include "live/X11PointerMotionMonitor.h"
#include "platform/ui/MotionSettings.h"
#include "runtime/StoreDirectory.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace velmora::app {
namespace {

// A variable set to nothing yields an empty string, not nullopt; absolutePath() then treats both
// alike.
std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Drops a missing, empty or relative value so that the caller falls back: "/data/tmp" passes,
// "tmp" gives nullopt. A relative path would change its meaning with the working directory.
std::optional<std::filesystem::path> absolutePath(const std::optional<std::string>& value) {
    if (value && !value->empty() && value->front() == '/') {
        return std::filesystem::path(*value);
    }
    return std::nullopt;
}

// The languages the desktop's locale asks for, most preferred first ("de-CH", "de").
std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    for (const QString& language : QLocale::system().uiLanguages()) {
        languages.push_back(language.toStdString());
    }
    return languages;
}

} // namespace

LiveServices::LiveServices(qt::QtMainExecutor& mainExecutor) : mainExecutor_(mainExecutor) {}

LiveServices::~LiveServices() {
    // The body runs before any member is destroyed, so the watcher stops while the executor-driven
    // members around it still exist.
    catalogWatcher_.stop();
}

std::optional<std::filesystem::path> LiveServices::homeDirectory() {
    if (auto home = absolutePath(environmentValue("HOME"))) {
        return home;
    }
    // The entry lies in storage that a later user lookup may overwrite, so the folder is copied
    // into a path before returning. A null pw_dir has to be caught first, because a std::string
    // cannot be built from a null pointer.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) {
        return absolutePath(entry->pw_dir ? std::optional<std::string>(entry->pw_dir)
                                          : std::nullopt);
    }
    return std::nullopt;
}

std::filesystem::path LiveServices::temporaryRoot() {
    return absolutePath(environmentValue("TMPDIR")).value_or(std::filesystem::path("/tmp"));
}

// Call this once per LiveServices: addInput() replaces the shortcut objects, and an earlier
// platform would still point at the old ones. `foreground` is kept by address and must outlive the
// result too.
runtime::RuntimePlatform
LiveServices::platform(const runtime::BundleInfo& bundle,
                       presentation::ForegroundContext& foreground,
                       std::function<void(const std::filesystem::path& executable)> relaunch) {
    runtime::RuntimePlatform platform;
    platform.mainExecutor = &mainExecutor_;
    platform.mainScheduler = &mainExecutor_;
    platform.wallClock = &wallClock_;
    platform.uptimeClock = &uptime_;
    platform.fileSystem = &fileSystem_;
    platform.timeZone = base::TimeZone::current();
    platform.bundle = bundle;
    platform.applicationSupport = runtime::StoreDirectory::applicationSupportDirectory();
    platform.homeDirectory = homeDirectory();
    platform.temporaryRoot = temporaryRoot();
    // One JSON file per domain in the desktop's configuration folder.
    const std::optional<std::filesystem::path> configHome =
        absolutePath(environmentValue("XDG_CONFIG_HOME"));
    if (configHome) {
        // With XDG_CONFIG_HOME unset and HOME=/home/user, this becomes /home/user/.config/velmora.
        // Without either folder it stays unset, and addInput() then makes no defaults for the
        // shortcut.
        platform.userDefaultsFolder = *configHome / "velmora";
    } else if (platform.homeDirectory) {
        platform.userDefaultsFolder = *platform.homeDirectory / ".config" / "velmora";
    }
    platform.preferredLanguages = preferredLanguages();
    char executable[4096] = {};
    // readlink writes no terminating zero. The zeroed buffer and the byte held back guarantee one,
    // so the array can be read as a C string below. On failure both executable fields keep their
    // defaults.
    if (const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
        length > 0) {
        platform.ownBundleURL = std::filesystem::path(executable).parent_path();
        platform.updates.executable = std::filesystem::path(executable);
    }
    platform.updates.relaunch = std::move(relaunch);
    platform.userID = ::getuid();

    platform.catalogWatcher = &catalogWatcher_;
    platform.foregroundContext = &foreground;
    platform.opener = std::make_shared<live::WorkspaceApplicationOpener>(fileSystem_);
    // Passed as a function, so the setting is looked up at each call and not fixed for the whole
    // run.
    platform.reduceMotion = [] { return ui::MotionSettings::reduceMotion(); };
    platform.inputDiagnostics =
        live::liveInputDiagnosticsEnvironment(input::InputDiagnostics::BundleValues{
            bundle.shortVersion, bundle.bundleVersion, std::string("velmora")});
    platform.runningApplications = std::make_shared<live::ProcRunningApplications>(fileSystem_);
    platform.privilegedRunner = std::make_shared<live::SpawnedProcessRunner>();

    platform.windowServer = &windowServer_;
    platform.screenProvider = &screens_;
    platform.activeSpaces = &activeSpaces_;
    platform.desktopPictures = &desktopPictures_;
    platform.imageDecoder = &imageDecoder_;
    platform.imageFilter = &imageFilter_;
    platform.workspaceIcons = &workspaceIcons_;
    platform.deletionAlert = &deletionAlert_;
    // Comes after the fields above because it reads userDefaultsFolder and bundle from the
    // platform.
    addInput(platform);
    return platform;
}

void LiveServices::addInput(runtime::RuntimePlatform& platform) {
    runtime::InputPlatform& input = platform.input;
    // The factories below run after this function has returned, so they capture these pointers by
    // value. Capturing the locals by reference would leave them dangling.
    base::Executor* const executor = &mainExecutor_;
    const base::UptimeClock* const uptime = &uptime_;
    input.makeGestureTap = [executor, uptime] {
        return std::make_unique<live::EvdevGestureEventTap>(*executor, *uptime);
    };
    input.gesturePermission = std::make_shared<live::TouchpadPermissionProbe>();
    // Key grabs and pointer motion need no permission of their own on X11: accessibility
    // stays granted.
    input.makeTakeoverTap = [executor] {
        return std::make_unique<live::X11LauncherKeyTap>(*executor);
    };
    input.exposeProbe = std::make_shared<input::NullSystemExposeContextProbe>();
    input.workspace = &runningApplications_;
    // Defaults are made only when there is a folder and an identifier that is a plain domain name.
    // Otherwise shortcutDefaults_ stays null and the shortcut component is given a null pointer.
    if (platform.userDefaultsFolder && platform.bundle.bundleIdentifier &&
        storage::FileUserDefaults::isPlainDomainName(*platform.bundle.bundleIdentifier)) {
        shortcutDefaults_ = std::make_unique<storage::FileUserDefaults>(
            fileSystem_, *platform.userDefaultsFolder, *platform.bundle.bundleIdentifier);
    }
    // The defaults must exist before this line, as the component receives their raw pointer. They
    // are also declared before shortcuts_ in the class, so they are destroyed after it.
    shortcuts_ = std::make_unique<live::X11GlobalShortcuts>(mainExecutor_, shortcutDefaults_.get());
    input.shortcuts = shortcuts_.get();
    input.makePointerMonitors = [executor, uptime] {
        std::vector<std::unique_ptr<input::PointerMotionMonitoring>> monitors;
        // unique_ptr cannot be copied out of an initializer list, so the vector is filled by
        // push_back.
        monitors.push_back(std::make_unique<live::X11PointerMotionMonitor>(*executor, *uptime));
        return monitors;
    };
    input.makeLifecycleSources = [executor] {
        std::vector<std::unique_ptr<input::LifecycleEventSource>> sources;
        sources.push_back(std::make_unique<live::LogindSessionEvents>(*executor));
        return sources;
    };
}

// Needs nothing that platform() sets up, so it may be called before it. The caller owns the
// result.
std::unique_ptr<presentation::ForegroundContext::Environment>
LiveServices::foregroundEnvironment() {
    return std::make_unique<live::X11ForegroundEnvironment>(static_cast<std::int32_t>(::getpid()),
                                                            mainExecutor_);
}

} // namespace velmora::app
