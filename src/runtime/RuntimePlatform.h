#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Scheduler.h"
#include "base/TimeZone.h"
#include "input/InputDiagnostics.h"
#include "presentation/window/MenuSampling.h"
#include "runtime/BundleInfo.h"
#include "runtime/InputPlatform.h"
#include "runtime/UpdatePlatform.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::catalog {
class CatalogChangeWatching;
}
namespace velmora::launching {
class ApplicationOpening;
}
namespace velmora::live {
class ProcessRunning;
}
namespace velmora::presentation {
class ActiveSpaceObserving;
class DeletionAlerting;
class ForegroundContext;
class ScreenProviding;
} // namespace velmora::presentation
namespace velmora::recycling {
class RunningApplicationsProviding;
}
namespace velmora::ui {
class DesktopPictureProviding;
class ImageDecoding;
class ImageFiltering;
class WindowServer;
class WorkspaceIconProviding;
} // namespace velmora::ui

namespace velmora::runtime {

// What the process hands the runtime: the main thread, the clocks, the folders and the system
// services the run is composed over. The live values come from the program's entry point;
// tests give their own. Nothing here is owned by the runtime; each outlives it.
struct RuntimePlatform {
    // Makes the executor one actor (a store, the catalog) runs its work on.
    using WorkerFactory = std::function<std::unique_ptr<base::Executor>()>;

    base::Executor* mainExecutor = nullptr;
    base::Scheduler* mainScheduler = nullptr; // delayed work on the main thread
    const base::WallClock* wallClock = nullptr;
    const base::UptimeClock* uptimeClock = nullptr;
    base::FileSystem* fileSystem = nullptr;
    base::TimeZone timeZone = base::TimeZone::utc(); // the log's day boundary
    WorkerFactory makeWorker = nullptr;

    // The program's own bundle, and the folders of this user.
    BundleInfo bundle = {};
    std::filesystem::path applicationSupport = {}; // where the store directory is made
    std::optional<std::filesystem::path> homeDirectory = std::nullopt;
    std::filesystem::path temporaryRoot = "/tmp";
    // Where the user defaults of each domain are kept; none: no defaults are carried over.
    std::optional<std::filesystem::path> userDefaultsFolder = std::nullopt;
    // The languages the applications' names are chosen in, most preferred first.
    std::vector<std::string> preferredLanguages = {};

    // The program's own location, which is never moved to the Trash, and the user it runs as.
    std::filesystem::path ownBundleURL = {};
    uid_t userID = 0;

    // The services of the system.
    catalog::CatalogChangeWatching* catalogWatcher = nullptr;
    presentation::ForegroundContext* foregroundContext = nullptr;
    std::shared_ptr<launching::ApplicationOpening> opener = nullptr;
    std::function<bool()> reduceMotion = [] { return false; };
    input::InputDiagnostics::Environment inputDiagnostics = {};
    // What the Trash route asks: the running applications, and the runner of the privileged
    // move (none: the administrator route fails).
    std::shared_ptr<const recycling::RunningApplicationsProviding> runningApplications = nullptr;
    std::shared_ptr<live::ProcessRunning> privilegedRunner = nullptr;

    // The window system and what the launcher draws with.
    ui::WindowServer* windowServer = nullptr;
    // The screens the launcher chooses from; none: the window server's.
    const presentation::ScreenProviding* screenProvider = nullptr;
    // The menu-bar sampling; empty: the live one over the window server.
    presentation::MenuSampling menuSampling = {};
    // Desktop switches; none: none are told.
    presentation::ActiveSpaceObserving* activeSpaces = nullptr;
    // The desktop picture behind the backdrop; none: the plain fallback colour.
    const ui::DesktopPictureProviding* desktopPictures = nullptr;
    const ui::ImageDecoding* imageDecoder = nullptr;
    const ui::ImageFiltering* imageFilter = nullptr;
    const ui::WorkspaceIconProviding* workspaceIcons = nullptr;
    // The alert that asks before an application goes to the Trash; none: the launcher deletes
    // nothing.
    presentation::DeletionAlerting* deletionAlert = nullptr;
    // The running program and how to relaunch it, for self-update.
    UpdatePlatform updates = {};

    // The trackpad, the takeover, the shortcut, the pointer and the session's events.
    InputPlatform input = {};
};

} // namespace velmora::runtime
