#pragma once

#include "core/model/AppIDSet.h"

#include <optional>
#include <string>

namespace velmora::core {

// The applications to treat as installed, borrowed from the caller for the duration of a call:
// a set of identifiers, or nothing, which means every stored application counts as installed.
// Converts implicitly from a set, an optional set and std::nullopt, so that no set is copied.
class InstalledApps {
public:
    // Every stored application counts as installed.
    InstalledApps(std::nullopt_t) {}
    // Exactly the applications of `ids`.
    InstalledApps(const AppIDSet& ids) : ids_(&ids) {}
    // The applications of `ids`, or every application when there is no set.
    InstalledApps(const std::optional<AppIDSet>& ids) : ids_(ids ? &*ids : nullptr) {}

    // Whether there is no set, so that every stored application counts as installed.
    bool isEveryAppInstalled() const { return ids_ == nullptr; }
    // Whether `appID` counts as installed.
    bool isInstalled(const std::string& appID) const {
        return ids_ == nullptr || ids_->contains(appID);
    }
    // The set itself; nullptr when there is none.
    const AppIDSet* ids() const { return ids_; }

private:
    const AppIDSet* ids_ = nullptr; // not owned
};

} // namespace velmora::core
