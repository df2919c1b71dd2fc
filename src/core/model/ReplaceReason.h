#pragma once

namespace velmora::core {

// Why a whole document replaces the current one.
enum class ReplaceReason { legacyRestore };

} // namespace velmora::core
