#pragma once

#include "base/Executor.h"
#include "live/SystemLog.h"
#include "presentation/display/ForegroundContext.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::live {

// The application in front on an X11 desktop, through the window manager's EWMH hints over
// xcb: the active window (_NET_ACTIVE_WINDOW on the root) and its process (_NET_WM_PID).
// Activation asks the window manager with a _NET_ACTIVE_WINDOW client message. Each
// application is bound to the process first seen (its identifier and start time), so a
// recycled identifier is never activated. Without an X server or a window manager it reports
// that nothing is in front. Lines go to the system log (SystemLog). Main thread, except for
// the observation's own thread, which hands every activation to the main executor.
class X11ForegroundEnvironment final : public presentation::ForegroundContext::Environment {
public:
    // An environment for the process `ownPID` on the X server `display` (DISPLAY when none),
    // delivering activations on `mainExecutor`; processes are read under `procRoot`.
    X11ForegroundEnvironment(std::int32_t ownPID, base::Executor& mainExecutor,
                             std::optional<std::string> display = std::nullopt,
                             std::filesystem::path procRoot = "/proc",
                             SystemLog systemLog = SystemLog());
    // Ends every observation still running.
    ~X11ForegroundEnvironment() override;

    X11ForegroundEnvironment(const X11ForegroundEnvironment&) = delete;
    X11ForegroundEnvironment& operator=(const X11ForegroundEnvironment&) = delete;

    // Whether the X server could be reached.
    bool isConnected() const { return connection_ != nullptr; }

    // This process's identifier.
    std::int32_t ownPID() const override { return ownPID_; }
    // The process of the active window; none without a window manager, an active window or
    // its _NET_WM_PID.
    std::optional<presentation::ForegroundContext::Application> frontmost() override;
    // Whether the active window belongs to this process.
    bool isActive() override;
    // Asks the window manager to activate the topmost window of a still-running
    // `application`; answers whether the request reached the server.
    bool
    requestActivation(const presentation::ForegroundContext::Application& application) override;
    // Watches the active window on a connection and thread of its own.
    Cancel observeActivation(ActivationHandler handler) override;
    // Writes `line` to the system log.
    void writeSystemLog(std::string_view line) override;

private:
    class Connection;
    class Watcher;

    std::int32_t ownPID_ = 0;
    base::Executor& mainExecutor_; // not owned; outlives this environment
    std::optional<std::string> display_ = std::nullopt;
    std::filesystem::path procRoot_ = "/proc";
    SystemLog systemLog_;
    std::unique_ptr<Connection> connection_{}; // the main thread's; none when unreachable
    std::vector<std::shared_ptr<Watcher>> watchers_ = {}; // owned; cancel closures hold them weakly
};

} // namespace velmora::live
