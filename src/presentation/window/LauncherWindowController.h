#pragma once

#include "base/Geometry.h"
#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "platform/ui/FieldEditor.h"
#include "presentation/window/ActiveSpaceObserving.h"
#include "presentation/window/DesktopBackdrop.h"
#include "presentation/window/MenuSampling.h"
#include "presentation/window/PresentationGeneration.h"
#include "presentation/window/ScreenInfo.h"
#include "presentation/window/ScreenProviding.h"
#include "presentation/window/SystemDialogHold.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::base {
class Executor;
class UptimeClock;
} // namespace velmora::base
namespace velmora::ui {
class DisplayLink;
class Image;
class Window;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class DisplayCoordinator;
class ForegroundContext;
class LauncherViewControlling;
class LauncherWindow;
class MenuBarCoverPanel;
class MenuBarInteraction;

// Turns the display coordinator's state into windows. When the launcher starts to appear it
// chooses the screen under the pointer, lays the launcher window over it and the cover panel
// over its menu-bar band, and starts that screen's backdrop away from the main thread; each
// progress report then sets the windows' opacity and the content's zoom, and while the
// coordinator settles a display link steps it frame by frame. Hidden, it orders the windows
// out, stops what it started and gives the front back. It also repairs windows that are not on
// the active desktop, hides the launcher when its screen goes, holds it through a system
// password dialog, and hands other applications' activations to the menu-bar interaction.
// Made once by the runtime and kept for the process. Main thread.
class LauncherWindowController {
public:
    using ImagePtr = std::shared_ptr<const ui::Image>;
    // Whether a window is on the active desktop.
    using SpaceCheck = std::function<bool(const ui::Window& window)>;

    // Where the controller runs and makes its windows. None is owned; each outlives it.
    struct Services {
        ui::WindowServer* windowServer = nullptr;
        base::Executor* mainExecutor = nullptr;    // the backdrop job ends here
        base::Scheduler* scheduler = nullptr;      // the hold's and the menu settle's timers
        const base::UptimeClock* uptime = nullptr; // the menu settle's clock
    };

    // What may replace the defaults.
    struct Options {
        // The backdrop of a screen; none: no backdrop, the plain fallback colour.
        BackgroundImage backgroundImage = nullptr;
        // None asks the window itself.
        SpaceCheck spaceCheck = nullptr;
        // Changes of the active desktop; none: none are told. Not owned; outlives the
        // controller.
        ActiveSpaceObserving* activeSpaces = nullptr;
    };

    // Builds the windows, hooks onto the coordinator's presentation and settling reports, the
    // foreground context's activations, the desktop and the screens. None of the references is
    // owned; each outlives the controller.
    LauncherWindowController(Services services, LauncherViewControlling& viewController,
                             DisplayCoordinator& display, const ScreenProviding& screenProvider,
                             ForegroundContext& foregroundContext, MenuSampling menuSampling,
                             Options options);
    // The same with the default options.
    LauncherWindowController(Services services, LauncherViewControlling& viewController,
                             DisplayCoordinator& display, const ScreenProviding& screenProvider,
                             ForegroundContext& foregroundContext, MenuSampling menuSampling);
    // Stops the display link and every observation.
    ~LauncherWindowController();

    LauncherWindowController(const LauncherWindowController&) = delete;
    LauncherWindowController& operator=(const LauncherWindowController&) = delete;

    // Connects the content to the window and places both panels over `screen` (none: where
    // they are), with the backdrop and the current opacities.
    void configureWindows(const std::optional<ScreenInfo>& screen);
    // The coordinator's presentation report: places and shows the windows on the first report
    // of a presentation, follows the progress, and takes everything down on hidden.
    void presentationChanged(double progress, bool isPresented);
    // The coordinator's settling report: starts or stops the display link.
    void settlingChanged(bool settling);
    // One display frame while settling: steps the coordinator by the frame's time.
    void tick(const ui::DisplayLink& link);

    // Makes sure the shown launcher is on the active desktop, ordering the windows again and,
    // failing that, rebuilding them; answers false (after dismissing the launcher) when
    // neither helped.
    bool repairSpaceIfNeeded(const std::optional<ScreenInfo>& screen);
    // The screens changed: hides the launcher at once when its screen went away.
    void screenParametersChanged();
    // Holds the shown launcher through a system password dialog until the returned hold ends
    // as `ending` says; a newer hold voids what an older one's ending had still to do.
    [[nodiscard]] SystemDialogHold beginSystemDialogHold(SystemDialogHold::Ending ending = {});
    // Another application (`pid`) became active.
    void externalActivation(std::int32_t pid);
    // The menu-bar interaction, made on first use.
    MenuBarInteraction& menuInteraction();
    // Takes the windows down and stops everything, without changing the coordinator's state;
    // the runtime calls it once, when the application terminates.
    void shutdown();

    // Called after the launcher was dismissed because its screen went away.
    std::function<void()> onPresentedScreenLost = nullptr;
    // Called with each repair step taken: "reassert", "recreate" or "unresolved".
    std::function<void(std::string_view step)> onSpaceRepair = nullptr;
    // Called when another application's activation was judged "dismissed" or "spaceSettled".
    std::function<void(std::int32_t pid, std::string_view decision)> onExternalActivationDecision =
        nullptr;

    LauncherWindow& window() const { return *window_; }
    MenuBarCoverPanel& coverPanel() const { return *coverPanel_; }
    // Whether the windows are placed and shown for the current presentation.
    bool wasPresented() const { return wasPresented_; }
    // Whether a system-dialog hold is in force; while it is, the runtime keeps the launcher
    // when the application resigns active.
    bool holdsThroughSystemDialog() const { return holdsThroughSystemDialog_; }
    // The menu-bar band of the presented screen (global screen space); zero at first.
    base::Rect bandFrame() const { return bandFrame_; }
    // The backdrop shown now, or null.
    const ImagePtr& currentBackground() const { return currentBackground_; }
    const PresentationGeneration& backgroundGeneration() const { return backgroundGeneration_; }
    // Whether the display link runs.
    bool isDisplayLinkRunning() const;
    // The editor the launcher's search field edits with.
    ui::FieldEditor& fieldEditor() { return fieldEditor_; }

private:
    friend class LauncherMenuBindings;
    friend class SystemDialogHold;

    void makeWindows();
    void pickScreenAndPresent();
    void endPresentation();
    void applyDisplayFrame();
    void applyScale(double scale);
    void updateCover();
    void layOutMirror(base::Rect screenFrame);
    void showMirrorBackground();
    void orderCoverFront();
    void makeWindowKeyAndFront();
    void stopDisplayLink();
    void loadBackground(const ScreenInfo& screen);
    void setBackground(ImagePtr image);
    void acceptBackground(const PresentationGeneration::Ticket& ticket, ImagePtr image);
    static base::Task<void> backgroundJob(base::WeakPtr<LauncherWindowController> controller,
                                          BackgroundImage backgroundImage, ScreenInfo screen,
                                          ui::ColorSpace space,
                                          PresentationGeneration::Ticket ticket);
    bool isOnSpace() const;
    void reorderWindows();
    void activateApplication();
    void endSystemDialogHold(const SystemDialogHold::Ending& ending);
    void ownActivation();
    void dropActivationObservation();
    double progress() const;

    ui::WindowServer& windowServer_;          // not owned
    LauncherViewControlling& viewController_; // not owned; set once
    DisplayCoordinator& display_;             // not owned; shared with the runtime
    const ScreenProviding& screenProvider_;   // not owned
    ForegroundContext& foregroundContext_;    // not owned
    base::Executor& mainExecutor_;            // not owned
    base::Scheduler& scheduler_;              // not owned
    const base::UptimeClock& uptime_;         // not owned
    BackgroundImage backgroundImage_ = nullptr;
    SpaceCheck spaceCheck_ = nullptr;
    MenuSampling menuSampling_;
    std::unique_ptr<MenuBarCoverPanel> coverPanel_; // owned; replaced when rebuilt
    std::unique_ptr<LauncherWindow> window_;        // owned; replaced when rebuilt
    ImagePtr currentBackground_ = nullptr;
    std::optional<std::string> currentBackgroundScreenID_ = std::nullopt;
    ui::FieldEditor fieldEditor_;
    bool wasPresented_ = false;
    PresentationGeneration backgroundGeneration_;
    base::Rect bandFrame_;
    std::unique_ptr<MenuBarInteraction> menuInteraction_; // owned; made on first use
    std::unique_ptr<ui::DisplayLink> displayLink_;        // owned; runs while settling
    std::optional<double> lastTick_ = std::nullopt;       // the previous frame's timestamp
    base::TaskHandle<void> backgroundTask_;
    bool holdsThroughSystemDialog_ = false;
    std::uint64_t systemDialogHoldToken_ = 0;
    // The hold ending that waits for this application to become active again, by its token.
    std::optional<std::uint64_t> activationObservationToken_ = std::nullopt;
    std::vector<base::TimerHandle> holdTimers_ = {};
    ActiveSpaceObserving::Cancel spaceObservation_ = nullptr;
    ScreenProviding::Cancel screenObservation_ = nullptr;
    // Callbacks and jobs hold the controller through this; last, so they read null first.
    base::WeakPtrFactory<LauncherWindowController> weakFactory_{this};
};

} // namespace velmora::presentation
