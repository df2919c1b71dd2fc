#pragma once

#include "catalog/CatalogChangeWatching.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::catalog {

// Watches the application folders with inotify: every folder below the roots (bundles
// included, hidden folders not), folders created later, and roots that appear or vanish.
// Changes are gathered for `latency` seconds after the first one, then reported once.
class InotifyCatalogWatcher final : public CatalogChangeWatching {
public:
    // `latency`: seconds to gather changes before reporting them (the application uses 1).
    explicit InotifyCatalogWatcher(double latency);
    ~InotifyCatalogWatcher() override;

    InotifyCatalogWatcher(const InotifyCatalogWatcher&) = delete;
    InotifyCatalogWatcher& operator=(const InotifyCatalogWatcher&) = delete;

    // Starts watching; when inotify is unavailable the watcher stays silent.
    void start(std::vector<std::filesystem::path> roots, std::function<void()> onChange) override;

    // Ends the watch; waits for a callback in progress unless called from inside one.
    void stop() override;

private:
    class Session;

    double latency_ = 1.0;
    std::mutex lock_; // guards session_ and thread_
    std::shared_ptr<Session> session_ =
        nullptr;              // shared with the watcher thread, which outlives a stop
    std::thread thread_ = {}; // runs the session; detached when stopped from itself
};

} // namespace velmora::catalog
