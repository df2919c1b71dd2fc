/*
 * Converts the activity document to and from JSON. Both directions go through a JSON tree:
 * encode() builds it and dumps it to bytes, decode() parses it and checks it member by member, and
 * requireDate() turns text back into times. decode() returns whatever schemaVersion it finds
 * without comparing it with kSchemaVersion, so the caller has to judge the version.
 */
#include "catalog/AppActivityDocument.h"

#include "base/DateFormat.h"
#include "base/Json.h"
#include "base/JsonWriter.h"

namespace velmora::catalog {

namespace {

base::WallTime requireDate(const base::Json& object, std::string_view key) {
    // Two failures stay distinct: requireString() deals with the member itself, and only text that
    // does not parse as a date is reported below, under the member's key.
    const std::string text = base::requireString(object, key);
    const auto date = base::dateFormat::parseIsoTime(text);
    if (!date) {
        throw base::JsonDecodeError(base::JsonDecodeError::Kind::dataCorrupted, std::string(key),
                                    "not an ISO 8601 date: " + text);
    }
    return *date;
}

} // namespace

base::Bytes AppActivityDocument::encode() const {
    base::Json entries = base::Json::object();
    for (const auto& [id, entry] : apps) {
        base::Json value = {{"firstSeenAt", base::dateFormat::isoTime(entry.firstSeenAt)}};
        // An application never opened from the launcher gets no such key at all, and decode()
        // turns the absence back into an empty optional.
        if (entry.lastLaunchedFromLauncherAt) {
            value["lastLaunchedFromLauncherAt"] =
                base::dateFormat::isoTime(*entry.lastLaunchedFromLauncherAt);
        }
        entries[id] = std::move(value);
    }
    const base::Json document = {
        {"apps", std::move(entries)},
        {"installedAt", base::dateFormat::isoTime(installedAt)},
        {"schemaVersion", schemaVersion},
    };
    try {
        // Strict: replacing the bad bytes would merge two identifiers into one.
        return document.dump(-1, ' ', false, base::Json::error_handler_t::strict);
    } catch (const base::Json::type_error&) {
        // The identifiers are the only text here that callers supply, so the message can name them
        // as the cause.
        throw base::JsonEncodeError("an application identifier is not valid UTF-8");
    }
}

AppActivityDocument AppActivityDocument::decode(std::string_view bytes) {
    const base::Json json = base::parseJson(bytes);
    AppActivityDocument document;
    document.schemaVersion = base::requireInt64(json, "schemaVersion");
    document.installedAt = requireDate(json, "installedAt");
    for (const auto& [id, value] : base::requireObject(json, "apps").items()) {
        const base::Json& object = base::expectObject(value);
        AppActivityEntry entry;
        entry.firstSeenAt = requireDate(object, "firstSeenAt");
        if (base::optionalString(object, "lastLaunchedFromLauncherAt")) {
            entry.lastLaunchedFromLauncherAt = requireDate(object, "lastLaunchedFromLauncherAt");
        }
        document.apps.emplace(id, entry);
    }
    return document;
}

} // namespace velmora::catalog
