#pragma once

#include "core/model/PreferencesDocument.h"

#include <functional>
#include <optional>

namespace velmora::shell {

// One requested edit of the preferences: it receives the current document and changes it in
// place. The runtime validates, saves and applies the result.
using PreferencesChange = std::function<void(core::PreferencesDocument&)>;

// A writable path to one field of the preferences, for the controls bound to it.
template <typename Value> using PreferenceField = Value& (*)(core::PreferencesDocument&);

// The fields the panels and menus change.
namespace preferenceFields {
inline bool& pinchEntry(core::PreferencesDocument& d) {
    return d.entries.pinch;
}
inline bool& launchpadKeyEntry(core::PreferencesDocument& d) {
    return d.entries.launchpadKey;
}
inline bool& hotkeyEntry(core::PreferencesDocument& d) {
    return d.entries.hotkey;
}
inline bool& hotCornerEntry(core::PreferencesDocument& d) {
    return d.entries.hotCorner;
}
inline bool& showMenuBarIcon(core::PreferencesDocument& d) {
    return d.showMenuBarIcon;
}
inline bool& hideNames(core::PreferencesDocument& d) {
    return d.hideNames;
}
inline bool& onboardingShown(core::PreferencesDocument& d) {
    return d.onboardingShown;
}
inline bool& legacyRestorePromptShown(core::PreferencesDocument& d) {
    return d.legacyRestorePromptShown;
}
inline core::SortMode& sortMode(core::PreferencesDocument& d) {
    return d.sortMode;
}
inline std::int64_t& gridColumns(core::PreferencesDocument& d) {
    return d.gridColumns;
}
inline std::int64_t& gridRows(core::PreferencesDocument& d) {
    return d.gridRows;
}
} // namespace preferenceFields

// The change that sets `field` to `value`.
template <typename Value>
PreferencesChange settingField(PreferenceField<Value> field, Value value) {
    return [field, value](core::PreferencesDocument& document) { field(document) = value; };
}

// The change of the corner picker: sets the hot corner to `corner` and, when there is none, also
// turns the hot-corner entry off in the same edit (an entry without a corner does not validate).
PreferencesChange choosingHotCorner(std::optional<core::ScreenCorner> corner);

// The value of `field` in `document`.
template <typename Value>
Value fieldValue(PreferenceField<Value> field, const core::PreferencesDocument& document) {
    core::PreferencesDocument copy = document;
    return field(copy);
}

} // namespace velmora::shell
