#pragma once

namespace velmora::storage {

// Whether a store may write its files. Stores start read-only; the bootstrap opens them for
// writing only when every document loaded cleanly.
enum class StoreWritePolicy { readOnly, writable };

} // namespace velmora::storage
