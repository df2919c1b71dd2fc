#pragma once

#include "base/Bytes.h"
#include "base/Json.h"

#include <cstdint>
#include <optional>

namespace velmora::storage {

// The one key every stored document shares, read before anything else so that a file written
// by a newer version is recognised whatever the rest of it looks like.
struct SchemaVersionHeader {
    // The "schemaVersion" of a JSON object whose value is an integer; nothing for any other
    // bytes. Every other key is ignored.
    static std::optional<SchemaVersionHeader> decode(const base::Bytes& bytes);
    // The same for JSON already parsed.
    static std::optional<SchemaVersionHeader> decode(const base::Json& json);

    std::int64_t schemaVersion = 0;
};

} // namespace velmora::storage
