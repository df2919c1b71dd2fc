#pragma once

#include "base/Task.h"
#include "core/model/PreferencesDocument.h"

#include <functional>

namespace velmora::runtime {

// Edits a preferences document in place.
using PreferencesChange = std::function<void(core::PreferencesDocument& preferences)>;
// The runtime's one validate-save-apply path for a preferences change; it reports its own
// failures and never throws to the caller.
using PreferencesUpdate = std::function<base::Task<void>(PreferencesChange change)>;

} // namespace velmora::runtime
