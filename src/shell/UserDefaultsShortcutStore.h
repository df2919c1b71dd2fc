#pragma once

#include "shell/ShortcutStore.h"

namespace velmora::storage {
class UserDefaults;
}

namespace velmora::shell {

// The recorded shortcuts in the application's user defaults, each a text under the shortcut
// component's key for its name (input::GlobalShortcut::userDefaultsKey); a cleared one is null.
class UserDefaultsShortcutStore final : public ShortcutStore {
public:
    // Over `defaults`, which must outlive the store.
    explicit UserDefaultsShortcutStore(storage::UserDefaults& defaults) : defaults_(defaults) {}

    // The text under the name's key; nothing when it is absent, empty or not a text.
    std::optional<std::string> shortcut(std::string_view name) const override;
    void setShortcut(std::string_view name, std::optional<std::string> combination) override;

private:
    storage::UserDefaults& defaults_;
};

} // namespace velmora::shell
