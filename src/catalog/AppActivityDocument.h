#pragma once

#include "base/Bytes.h"
#include "base/WallTime.h"
#include "catalog/AppActivityEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velmora::catalog {

// The contents of "app-activity.json": when the launcher was set up, and per application
// identifier when it was first seen and last opened from the launcher.
struct AppActivityDocument {
    static constexpr std::int64_t kSchemaVersion = 1; // the only version written and accepted

    std::int64_t schemaVersion = kSchemaVersion;
    base::WallTime installedAt{};
    std::map<std::string, AppActivityEntry> apps = {};

    // The document as compact JSON with sorted keys and ISO 8601 dates in UTC; throws
    // base::JsonEncodeError when an identifier is not valid UTF-8.
    base::Bytes encode() const;

    // The document in `bytes`; throws base::JsonDecodeError for anything else (not JSON, a
    // missing key, a value of the wrong type, a date that is not ISO 8601). Unknown keys are
    // ignored.
    static AppActivityDocument decode(std::string_view bytes);

    friend bool operator==(const AppActivityDocument&, const AppActivityDocument&) = default;
};

} // namespace velmora::catalog
