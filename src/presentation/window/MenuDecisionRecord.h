#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace velmora::presentation {

// One decision of the menu-bar interaction, reported for the diagnostics: its name
// ("menu.receipt", "menu.yield", "menu.resign") and its fields in a fixed order. A missing
// process identifier is -1. A value.
struct MenuDecisionRecord {
    using Value = std::variant<std::int64_t, bool, std::string>;

    std::string name;
    std::vector<std::pair<std::string, Value>> fields;

    // The value under `key`, or null.
    const Value* field(const std::string& key) const {
        for (const auto& [name, value] : fields) {
            if (name == key) {
                return &value;
            }
        }
        return nullptr;
    }
    // Sets `key` to `value`, keeping its place (appended when new).
    void set(const std::string& key, Value value) {
        for (auto& [name, existing] : fields) {
            if (name == key) {
                existing = std::move(value);
                return;
            }
        }
        fields.emplace_back(key, std::move(value));
    }

    friend bool operator==(const MenuDecisionRecord&, const MenuDecisionRecord&) = default;
};

} // namespace velmora::presentation
