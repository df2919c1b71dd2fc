#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace velmora::catalog {

// Tells its owner that something changed below the application folders, so that the catalog
// can be refreshed. It does not say what changed.
class CatalogChangeWatching {
public:
    virtual ~CatalogChangeWatching() = default;

    // Starts watching `roots` and everything below them, replacing any earlier watch.
    // `onChange` runs on the watcher's own thread, once per batch of changes.
    virtual void start(std::vector<std::filesystem::path> roots,
                       std::function<void()> onChange) = 0;

    // Ends the watch and waits for a callback in progress (unless called from inside it).
    // Safe when never started, more than once, from inside `onChange` (which may start the
    // watch again) and from several threads at once.
    virtual void stop() = 0;
};

} // namespace velmora::catalog
