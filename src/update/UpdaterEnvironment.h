#pragma once

#include "base/Executor.h"
#include "base/Scheduler.h"
#include "update/HostSystem.h"

#include <filesystem>
#include <functional>

namespace velmora::update {

// Where and when the feed updater works. The executors and the scheduler must outlive it.
struct UpdaterEnvironment {
    base::Executor* mainExecutor = nullptr;    // where the delegate and the driver are told
    base::Scheduler* mainScheduler = nullptr;  // the scheduled checks, on the main thread
    base::Executor* networkExecutor = nullptr; // serial: downloads, verification, unpacking, swap
    std::filesystem::path temporaryRoot = "/tmp"; // each download gets a private folder here
    // Called on the main thread once a new version is in place: the runtime shuts down in
    // order and then runs the installed program at the path given (exec).
    std::function<void(const std::filesystem::path& executable)> relaunch = {};
    HostSystem system = HostSystem::current(); // decides which releases can run here
    double firstCheckDelay = 60;               // seconds from start to the first check
    double checkInterval = 24 * 60 * 60;       // seconds between checks
};

} // namespace velmora::update
