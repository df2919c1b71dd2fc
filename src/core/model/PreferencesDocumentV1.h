#pragma once

#include "core/model/PreferencesDocument.h"
#include "core/model/PreferredInput.h"

#include <cstdint>

namespace velmora::core {

// The earlier, schema-1 form of the preferences; only read, never written by the store.
struct PreferencesDocumentV1 {
    std::int64_t schemaVersion = 1;
    bool gestureEnabled = true;
    PreferredInput preferredInput = PreferredInput::automatic;

    // The current form: the gesture switch becomes the pinch switch, the input preference is
    // kept and everything else takes its default. Not validated.
    PreferencesDocument upgraded() const;

    friend bool operator==(const PreferencesDocumentV1&, const PreferencesDocumentV1&) = default;
};

} // namespace velmora::core
