/*
 * Forms a shortcut's storage key, such as KeyboardShortcuts_toggleLauncher, from prefix and name.
 */
#include "input/GlobalShortcut.h"

namespace velmora::input {

std::string GlobalShortcut::userDefaultsKey(std::string_view name) {
    std::string key(userDefaultsKeyPrefix);
    key.append(name);
    return key;
}

} // namespace velmora::input
