/*
 * Translates between the portable text of a shortcut and the recorded form the shortcut center
 * keeps. The center is asked for on each call and may be absent: reading then answers nothing,
 * while writing throws.
 */
#include "runtime/GlobalShortcutStore.h"

#include "core/model/LauncherError.h"
#include "input/KeyboardShortcut.h"

namespace velmora::runtime {

std::optional<std::string> GlobalShortcutStore::shortcut(std::string_view name) const {
    input::GlobalShortcutCenter* center = center_ ? center_() : nullptr;
    if (center == nullptr) {
        return std::nullopt;
    }
    const std::optional<input::KeyboardShortcut> recorded = center->shortcut(name);
    if (!recorded) {
        return std::nullopt;
    }
    std::string text = recorded->portableText();
    // An empty text is answered as no shortcut, so callers have one absent case.
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

void GlobalShortcutStore::setShortcut(std::string_view name,
                                      std::optional<std::string> combination) {
    input::GlobalShortcutCenter* center = center_ ? center_() : nullptr;
    if (center == nullptr) {
        throw core::LauncherError::storageFailure("the global shortcut cannot be kept");
    }
    // Stays empty for an absent or empty combination, and the center is then given no shortcut.
    // Unreadable text throws before the center is called, leaving its recorded shortcut as it was.
    std::optional<input::KeyboardShortcut> shortcut;
    if (combination && !combination->empty()) {
        shortcut = input::KeyboardShortcut::fromPortableText(*combination);
        if (!shortcut) {
            throw core::LauncherError::storageFailure("the shortcut names no known key");
        }
    }
    center->setShortcut(name, shortcut);
}

} // namespace velmora::runtime
