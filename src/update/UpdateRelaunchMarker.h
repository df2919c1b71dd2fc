#pragma once

#include "storage/UserDefaults.h"

#include <string_view>

namespace velmora::update {

// The user-defaults entry that tells a process it was started by an update's relaunch: the time
// of the relaunch in seconds since 1970 (UTC). A value over defaults that outlive it.
class UpdateRelaunchMarker {
public:
    static constexpr std::string_view key = "PARelaunchAfterUpdateAt";
    // How old a marker may be and still count, in seconds.
    static constexpr double maximumAge = 300;

    explicit UpdateRelaunchMarker(storage::UserDefaults& defaults) : defaults_(&defaults) {}

    // Notes that the process relaunches now (`now` in seconds since 1970); throws LauncherError
    // (storageFailure) when the entry cannot be kept.
    void store(double now) const;
    // Whether this process was started by an update: a stored number is removed and counts when
    // it lies 0 to 300 s before `now`. A missing entry or one of another type answers false and
    // is left in place. Throws LauncherError when the number cannot be removed.
    bool consume(double now) const;

    storage::UserDefaults& defaults() const { return *defaults_; }

private:
    storage::UserDefaults* defaults_ = nullptr; // not owned
};

} // namespace velmora::update
