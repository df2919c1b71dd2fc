#pragma once

#include "base/Executor.h"
#include "presentation/window/ActiveSpaceObserving.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::live {

// Tells when the user switches virtual desktops on an X11 desktop: the window manager's
// _NET_CURRENT_DESKTOP on the root window, watched on a connection and thread of its own and
// handed to the main executor when its value changes. Without an X server or a window manager
// that publishes it, it never calls. Main thread, except for the watcher's thread.
class X11ActiveSpaceObserver final : public presentation::ActiveSpaceObserving {
public:
    // An observer of the X server `display` (DISPLAY when none) delivering on `mainExecutor`,
    // which outlives it.
    explicit X11ActiveSpaceObserver(base::Executor& mainExecutor,
                                    std::optional<std::string> display = std::nullopt);
    // Ends every observation still running.
    ~X11ActiveSpaceObserver() override;

    X11ActiveSpaceObserver(const X11ActiveSpaceObserver&) = delete;
    X11ActiveSpaceObserver& operator=(const X11ActiveSpaceObserver&) = delete;

    Cancel observeActiveSpaceChanges(std::function<void()> handler) override;

private:
    class Watcher;

    base::Executor& mainExecutor_; // not owned
    std::optional<std::string> display_ = std::nullopt;
    std::vector<std::shared_ptr<Watcher>> watchers_ = {}; // owned; cancel closures hold them weakly
};

} // namespace velmora::live
