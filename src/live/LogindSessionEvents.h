#pragma once

#include "base/Executor.h"
#include "input/lifecycle/LifecycleEventSource.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace velmora::live {

// Sleep, wake, screen lock and session switches as logind reports them on the system bus:
// PrepareForSleep of the manager, and the LockedHint and Active properties of this process's
// session (locked, or moved to the background, counts as locked). Only signals sent by the
// current owner of "org.freedesktop.login1" are believed; the bus names the sender of every
// message, so another process cannot forge one. Without a bus, or without logind on it, no
// event ever comes. The bus is read on a thread of its own; events are handed to the main
// executor.
class LogindSessionEvents final : public input::LifecycleEventSource {
public:
    // The service whose signals count.
    static constexpr std::string_view serviceName = "org.freedesktop.login1";

    // Events of the bus at `busAddress` (the system bus when none), delivered on
    // `mainExecutor`, which outlives it.
    explicit LogindSessionEvents(base::Executor& mainExecutor,
                                 std::optional<std::string> busAddress = std::nullopt);
    ~LogindSessionEvents() override;

    LogindSessionEvents(const LogindSessionEvents&) = delete;
    LogindSessionEvents& operator=(const LogindSessionEvents&) = delete;

    // Connects and subscribes on the bus thread; returns at once.
    void start(Handler handler) override;
    void stop() override;

    // Test seam: waits up to `timeout` until the bus thread has connected and subscribed (or
    // given up); answers whether it is listening.
    bool waitUntilListening(std::chrono::milliseconds timeout) const;

private:
    class BusThread;

    base::Executor& mainExecutor_;
    std::optional<std::string> busAddress_;
    std::unique_ptr<BusThread> thread_; // while started
};

} // namespace velmora::live
