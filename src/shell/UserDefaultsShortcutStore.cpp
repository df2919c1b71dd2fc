/*
 * Keeps shortcuts as texts in the user defaults, with null or an empty text standing for no
 * shortcut in both directions.
 */
#include "shell/UserDefaultsShortcutStore.h"

#include "input/GlobalShortcut.h"
#include "storage/UserDefaults.h"

namespace velmora::shell {

std::optional<std::string> UserDefaultsShortcutStore::shortcut(std::string_view name) const {
    const std::optional<base::Json> stored =
        defaults_.value(input::GlobalShortcut::userDefaultsKey(name));
    if (!stored || !stored->is_string()) {
        return std::nullopt;
    }
    std::string text = stored->get<std::string>();
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

void UserDefaultsShortcutStore::setShortcut(std::string_view name,
                                            std::optional<std::string> combination) {
    // A missing or empty combination is written as null and the key stays; shortcut() then finds a
    // value that is not a string and returns nothing.
    base::Json value = nullptr;
    if (combination && !combination->empty()) {
        value = std::move(*combination);
    }
    defaults_.set(input::GlobalShortcut::userDefaultsKey(name), std::move(value));
}

} // namespace velmora::shell
