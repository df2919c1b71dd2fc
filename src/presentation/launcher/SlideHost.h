#pragma once

#include "base/Task.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <cstdint>

namespace velmora::presentation {

// What the page slides need of the launcher view controller.
class SlideHost {
public:
    virtual ~SlideHost() = default;

    // The navigation state.
    virtual const LauncherSceneReducer& scene() const = 0;
    // Makes `page` current (the open folder's page while a folder is open), clamped.
    virtual void goToPage(std::int64_t page) = 0;
    // Turns the current page (the folder's, the search results' or the main one) by `delta`.
    virtual void turnPage(std::int64_t delta) = 0;
    // How many pages the main surface shows.
    virtual std::int64_t surfacePageCount() const = 0;
    // How many pages the open folder shows (0 without one).
    virtual std::int64_t openFolderPageCount() const = 0;
    // The width of the main surface.
    virtual double surfaceWidth() const = 0;
    // Brings every view up to date.
    virtual void render(bool animatedReflow) = 0;
    // Puts the folder's swipe tracker back to idle.
    virtual void resetFolderSwipe() = 0;
    // Whether the launcher's window is on screen (slides animate, warm-up runs, only then).
    virtual bool isWindowVisible() const = 0;
    // Whether nothing but the slides could be busy: no drag, no swipe tracked, the launcher
    // fully shown.
    virtual bool isIdleForWarmup() const = 0;
    // Loads the icons of the whole catalog for the window, away from the main thread.
    virtual base::Task<void> prewarmIcons() = 0;
};

} // namespace velmora::presentation
