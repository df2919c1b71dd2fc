#pragma once

#include "base/Clock.h"
#include "base/LiveFileSystem.h"
#include "catalog/InotifyCatalogWatcher.h"
#include "live/GioDesktopPictureProvider.h"
#include "live/ProcWorkspaceApplicationObserver.h"
#include "live/X11ActiveSpaceObserver.h"
#include "live/X11GlobalShortcuts.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageFilter.h"
#include "platform/qt/QtMainExecutor.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/qt/QtWorkspaceIcons.h"
#include "platform/qt/launcher/QtDeletionAlert.h"
#include "platform/ui/Animator.h"
#include "presentation/display/ForegroundContext.h"
#include "presentation/window/SystemScreenProvider.h"
#include "runtime/BundleInfo.h"
#include "runtime/RuntimePlatform.h"
#include "storage/FileUserDefaults.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace velmora::app {

// The live services of this desktop that a run is composed over: the Qt event loop and
// windows, the clocks and the file system, the X11 desktop, the folder watcher, the programs
// the Trash route runs and the question asked before it. Made once in main, after the
// application object, and kept until the run has ended. Main thread.
class LiveServices {
public:
    // Services whose main-thread work runs on `mainExecutor`, which outlives them.
    explicit LiveServices(qt::QtMainExecutor& mainExecutor);
    ~LiveServices();

    LiveServices(const LiveServices&) = delete;
    LiveServices& operator=(const LiveServices&) = delete;

    // The platform of a run of `bundle` with `foreground` as its foreground context; an update
    // asks `relaunch` to end the run and start the installed program.
    runtime::RuntimePlatform
    platform(const runtime::BundleInfo& bundle, presentation::ForegroundContext& foreground,
             std::function<void(const std::filesystem::path& executable)> relaunch);
    // The desktop's bookkeeping of the application in front, for this process.
    std::unique_ptr<presentation::ForegroundContext::Environment> foregroundEnvironment();

    // The global-shortcut component; null until platform() made it.
    input::GlobalShortcutCenter* shortcuts() const { return shortcuts_.get(); }
    base::FileSystem& fileSystem() { return fileSystem_; }

    // The shared temporary folder: $TMPDIR when it is absolute, else /tmp.
    static std::filesystem::path temporaryRoot();
    // The user's home: $HOME when it is absolute, else the user database's.
    static std::optional<std::filesystem::path> homeDirectory();

private:
    // The touchpads, the launcher key, the shortcut, the pointer, the running applications and
    // logind, into `platform.input`.
    void addInput(runtime::RuntimePlatform& platform);

    base::LiveUptimeClock uptime_;
    base::LiveWallClock wallClock_;
    base::LiveFileSystem fileSystem_;
    qt::QtMainExecutor& mainExecutor_; // not owned
    // The animator steps every animation; it is current before the window server looks for it.
    ui::Animator animator_{uptime_};
    qt::QtWindowServer windowServer_{uptime_, &animator_};
    presentation::SystemScreenProvider screens_{windowServer_};
    qt::QtImageDecoder imageDecoder_;
    qt::QtImageFilter imageFilter_;
    qt::QtWorkspaceIcons workspaceIcons_;
    live::GioDesktopPictureProvider desktopPictures_;
    live::X11ActiveSpaceObserver activeSpaces_{mainExecutor_};
    qt::QtDeletionAlert deletionAlert_;
    // Changes in the application folders are reported once they have been quiet this long.
    catalog::InotifyCatalogWatcher catalogWatcher_{1.0};
    // The running applications, looked at while the conflicting launcher is watched.
    live::ProcWorkspaceApplicationObserver runningApplications_{fileSystem_, mainExecutor_};
    // The shortcut component keeps its shortcut in the program's own defaults domain.
    std::unique_ptr<storage::FileUserDefaults> shortcutDefaults_;
    std::unique_ptr<live::X11GlobalShortcuts> shortcuts_;
};

} // namespace velmora::app
