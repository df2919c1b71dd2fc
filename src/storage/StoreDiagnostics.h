#pragma once

#include "base/FileSystem.h"

#include <filesystem>
#include <functional>
#include <string>

namespace velmora::storage {

// Receives a store's diagnostic lines. It is called on the store's executor, so it must be
// safe to call from that thread; the runtime's handler only posts the line onward.
using StoreDiagnosticHandler = std::function<void(const std::string& line)>;

// Tells `handler`, when `replaced` says so, that the new `file` is in place but its durability
// could not be confirmed: "saveDurabilityUnconfirmed file=<name> domain=<domain> code=<code>".
// A handler that throws changes nothing for the save.
void reportUnconfirmedDurability(const StoreDiagnosticHandler& handler,
                                 const std::filesystem::path& file,
                                 const base::ReplaceResult& replaced);

} // namespace velmora::storage
