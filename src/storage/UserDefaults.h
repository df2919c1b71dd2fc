#pragma once

#include "base/Json.h"

#include <optional>
#include <string_view>

namespace velmora::storage {

// A typed key-value store of settings kept per domain (one domain per program). Values are JSON
// values, so a Boolean stays a Boolean and a number a number. Every instance writes into its own
// domain and may read any domain.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The value stored under `key` in this store's own domain; nothing when there is none.
    virtual std::optional<base::Json> value(std::string_view key) const = 0;
    // Stores `value` under `key` in this store's own domain; throws LauncherError
    // (storageFailure) when it cannot be kept.
    virtual void set(std::string_view key, base::Json value) = 0;
    // Removes whatever is stored under `key` in this store's own domain (nothing when there is
    // nothing); throws LauncherError (storageFailure) when the change cannot be kept.
    virtual void remove(std::string_view key) = 0;
    // Every setting stored under `domain`, as a JSON object; nothing when the domain holds no
    // settings or they cannot be read.
    virtual std::optional<base::Json> persistentDomain(std::string_view domain) const = 0;
};

} // namespace velmora::storage
