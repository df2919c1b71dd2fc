#pragma once

#include "features/launching/LaunchFailureNoticeWindow.h"
#include "features/launching/LaunchFailureNotifying.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::ui {
class Button;
class Label;
class WindowServer;
} // namespace velmora::ui

namespace velmora::launching {

// The live notice: one floating panel, built once and reused, that names the application and
// explains why it could not be opened. Main thread.
class LaunchFailureNoticePanel final : public LaunchFailureNotifying {
public:
    // Can join all Spaces and sits beside full-screen applications.
    static constexpr std::uint64_t collectionBehavior = 257;

    // Builds the (hidden) panel on `windowServer`.
    explicit LaunchFailureNoticePanel(ui::WindowServer& windowServer);
    ~LaunchFailureNoticePanel() override;

    LaunchFailureNoticePanel(const LaunchFailureNoticePanel&) = delete;
    LaunchFailureNoticePanel& operator=(const LaunchFailureNoticePanel&) = delete;

    // Fills the panel for `appName` and `error`, sizes it, centres it on the screen under the
    // pointer and brings it to the front with the OK button focused.
    void notifyLaunchFailure(const std::string& appName, const core::LauncherError& error) override;
    // Hides the panel (the OK button's action).
    void close();

    // The panel, for the runtime and for tests.
    const LaunchFailureNoticeWindow& panel() const { return *panel_; }
    LaunchFailureNoticeWindow& panel() { return *panel_; }

private:
    ui::WindowServer& windowServer_;                   // not owned; outlives the notice
    std::unique_ptr<LaunchFailureNoticeWindow> panel_; // owned
    std::shared_ptr<ui::Label> messageLabel_;          // owned by the content view; kept to fill
    std::shared_ptr<ui::Button> okButton_;             // owned by the content view; kept to focus
};

} // namespace velmora::launching
