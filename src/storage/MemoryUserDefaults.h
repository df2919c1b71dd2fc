#pragma once

#include "base/Json.h"
#include "storage/UserDefaults.h"

#include <map>
#include <string>

namespace velmora::storage {

// User defaults of one domain kept in memory for as long as the object lives: for a run that
// carries no settings over, and for tests. Reads no other domain.
class MemoryUserDefaults final : public UserDefaults {
public:
    std::optional<base::Json> value(std::string_view key) const override {
        const auto found = values_.find(std::string(key));
        return found == values_.end() ? std::nullopt : std::optional<base::Json>(found->second);
    }
    void set(std::string_view key, base::Json value) override {
        values_[std::string(key)] = std::move(value);
    }
    void remove(std::string_view key) override { values_.erase(std::string(key)); }
    std::optional<base::Json> persistentDomain(std::string_view) const override {
        return std::nullopt;
    }

private:
    std::map<std::string, base::Json> values_ = {};
};

} // namespace velmora::storage
