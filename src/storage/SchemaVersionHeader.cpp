/*
 * Turns a decode error at either stage, bytes to JSON or JSON to integer, into an empty result:
 * {"schemaVersion": 3} gives 3, while an object without the key gives nothing.
 */
#include "storage/SchemaVersionHeader.h"

namespace velmora::storage {

std::optional<SchemaVersionHeader> SchemaVersionHeader::decode(const base::Bytes& bytes) {
    try {
        return decode(base::parseJson(bytes));
    } catch (const base::JsonDecodeError&) {
        return std::nullopt;
    }
}

std::optional<SchemaVersionHeader> SchemaVersionHeader::decode(const base::Json& json) {
    try {
        return SchemaVersionHeader{base::requireInt64(json, "schemaVersion")};
    } catch (const base::JsonDecodeError&) {
        return std::nullopt;
    }
}

} // namespace velmora::storage
