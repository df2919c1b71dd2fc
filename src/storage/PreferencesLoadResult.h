#pragma once

#include "core/model/LauncherError.h"
#include "core/model/PreferencesDocument.h"

#include <optional>

namespace velmora::storage {

// The outcome of loading the preferences; either way there are settings to run with.
struct PreferencesLoadResult {
    enum class Kind { ready, readOnly };

    // Settings that may be changed.
    static PreferencesLoadResult ready(core::PreferencesDocument document);
    // Settings that must not be written back, and why.
    static PreferencesLoadResult readOnly(core::PreferencesDocument document,
                                          core::LauncherError reason);

    friend bool operator==(const PreferencesLoadResult&, const PreferencesLoadResult&) = default;

    Kind kind = Kind::ready;
    core::PreferencesDocument document = {};
    std::optional<core::LauncherError> reason = std::nullopt; // readOnly only
};

} // namespace velmora::storage
