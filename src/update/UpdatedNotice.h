#pragma once

#include "storage/UserDefaults.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::update {

// The user-defaults entry holding the version the last update installed, kept until the user
// has seen the "updated" state. A value over defaults that outlive it.
class UpdatedNotice {
public:
    static constexpr std::string_view key = "PAUpdatedNoticeVersion";

    explicit UpdatedNotice(storage::UserDefaults& defaults) : defaults_(&defaults) {}

    // The stored version; none when the entry is missing or not a text.
    std::optional<std::string> version() const;
    // Stores `version`; throws LauncherError (storageFailure) when it cannot be kept.
    void store(const std::string& version) const;
    // Removes the entry; throws LauncherError (storageFailure) when it cannot.
    void remove() const;

    storage::UserDefaults& defaults() const { return *defaults_; }

private:
    storage::UserDefaults* defaults_ = nullptr; // not owned
};

} // namespace velmora::update
