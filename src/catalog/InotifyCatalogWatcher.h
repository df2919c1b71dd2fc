#pragma once

#include "catalog/CatalogChangeWatching.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace velmora::catalog {

// Watches the application folders with inotify: every folder below the roots (bundles
// included, hidden folders not), folders created later, and roots that appear or vanish.
// Changes are gathered for `latency` seconds after the first one, then reported once, on the
// watcher's one thread, so reports never overlap.
//
// start() and stop() may be called from any thread, twice in a row, and from inside the
// callback (which may restart the watch). Called from another thread they wait for a callback
// in progress; the last call wins, and a callback that such a call overtook can no longer
// change the watch.
class InotifyCatalogWatcher final : public CatalogChangeWatching {
public:
    // `latency`: seconds to gather changes before reporting them (the application uses 1).
    explicit InotifyCatalogWatcher(double latency);
    // Ends the watch and waits for a callback in progress, unless destroyed from inside it.
    ~InotifyCatalogWatcher() override;

    InotifyCatalogWatcher(const InotifyCatalogWatcher&) = delete;
    InotifyCatalogWatcher& operator=(const InotifyCatalogWatcher&) = delete;

    // Starts watching, replacing any earlier watch; when inotify is unavailable the watcher
    // stays silent.
    void start(std::vector<std::filesystem::path> roots, std::function<void()> onChange) override;

    // Ends the watch and lets go of the callback; waits for a callback in progress unless
    // called from inside one.
    void stop() override;

private:
    class Session;
    struct State;

    // Makes `session` (nothing: none) the watch with `onChange`, unless the caller is a
    // callback that a call from another thread has overtaken.
    void replace(std::shared_ptr<Session> session, std::function<void()> onChange);

    double latency_ = 1.0;
    std::shared_ptr<State> state_ = nullptr; // shared with the watcher thread
    std::thread thread_ = {}; // guarded by state_'s lock; started by the first watch, ended by
                              // the destructor
};

} // namespace velmora::catalog
