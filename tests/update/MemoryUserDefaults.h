/*
 * Backs the user defaults interface with a plain map, so a test can seed a key and read back what
 * was stored without touching the disk.
 */
#pragma once

#include "base/Json.h"
#include "storage/UserDefaults.h"

#include <map>
#include <string>

namespace velmora::update::testing {

// User defaults of one domain held in memory.
class MemoryUserDefaults final : public storage::UserDefaults {
public:
    std::optional<base::Json> value(std::string_view key) const override {
        // find leaves the map unchanged, so asking for an absent key yields nullopt and adds no
        // entry.
        const auto found = values.find(std::string(key));
        return found == values.end() ? std::nullopt : std::optional<base::Json>(found->second);
    }
    void set(std::string_view key, base::Json value) override {
        values[std::string(key)] = std::move(value);
    }
    void remove(std::string_view key) override { values.erase(std::string(key)); }
    std::optional<base::Json> persistentDomain(std::string_view) const override {
        return std::nullopt;
    }

    std::map<std::string, base::Json> values = {};
};

} // namespace velmora::update::testing
