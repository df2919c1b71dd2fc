/*
 * Builds the current form from default values, so the schema-1 number is dropped and the result
 * carries the current one.
 */
#include "core/model/PreferencesDocumentV1.h"

namespace velmora::core {

PreferencesDocument PreferencesDocumentV1::upgraded() const {
    PreferencesDocument document;
    document.entries = EntrySwitches{
        .pinch = gestureEnabled, .launchpadKey = true, .hotkey = true, .hotCorner = false};
    document.preferredInput = preferredInput;
    return document;
}

} // namespace velmora::core
