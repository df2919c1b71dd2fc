#pragma once

#include "core/model/EntrySwitches.h"
#include "core/model/PreferredInput.h"
#include "core/model/ScreenCorner.h"
#include "core/model/SortMode.h"

#include <cstdint>
#include <optional>

namespace velmora::core {

// Every user setting of the launcher. A default-constructed document is the one a first run
// starts with.
struct PreferencesDocument {
    // The form of documents written today.
    static constexpr std::int64_t currentSchemaVersion = 2;

    std::int64_t schemaVersion = currentSchemaVersion;
    EntrySwitches entries;
    std::optional<ScreenCorner> hotCorner = std::nullopt;
    bool showMenuBarIcon = true;
    SortMode sortMode = SortMode::custom;
    std::int64_t gridColumns = 7; // 4 to 12
    std::int64_t gridRows = 5;    // 3 to 8
    bool hideNames = false;
    bool legacyRestorePromptShown = false;
    bool loginItemRegistered = false;
    bool onboardingShown = false;
    PreferredInput preferredInput = PreferredInput::automatic;

    // Checks the document; throws LauncherError (storageFailure with the broken rule, or
    // unsupportedVersion for a newer form).
    void validated() const;

    friend bool operator==(const PreferencesDocument&, const PreferencesDocument&) = default;
};

} // namespace velmora::core
