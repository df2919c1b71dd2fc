#include "base/Json.h"

#include <limits>
#include <utility>

namespace velmora::base {
namespace {

std::string messageFor(const std::string& key, const std::string& description) {
    if (key.empty()) {
        return description;
    }
    return "key \"" + key + "\": " + description;
}

// The JSON type of `value` in words, for messages; numbers include the value so that a
// rejected -1 or 2.5 is visible in the log.
std::string describeValue(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "the Boolean true" : "the Boolean false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "the integer " + value.dump();
    case Json::value_t::number_float:
        return "the number " + value.dump();
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

[[noreturn]] void throwMismatch(std::string_view key, std::string_view expected,
                                const Json& value) {
    throw JsonDecodeError(JsonDecodeError::Kind::typeMismatch, std::string(key),
                          "expected " + std::string(expected) + ", found " + describeValue(value));
}

void requireObjectItself(const Json& object) {
    if (!object.is_object()) {
        throwMismatch("", "an object", object);
    }
}

// The value under `key`, or nullptr when absent.
const Json* find(const Json& object, std::string_view key) {
    requireObjectItself(object);
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json& require(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) {
        throw JsonDecodeError(JsonDecodeError::Kind::keyNotFound, std::string(key),
                              "no value for the key");
    }
    return *value;
}

std::string stringValue(const Json& value, std::string_view key) {
    if (!value.is_string()) {
        throwMismatch(key, "a string", value);
    }
    return value.get<std::string>();
}

} // namespace

JsonDecodeError::JsonDecodeError(Kind kind, std::string key, std::string description)
    : std::runtime_error(messageFor(key, description)), kind_(kind), key_(std::move(key)),
      description_(std::move(description)) {}

Json parseJson(std::string_view bytes) {
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        throw JsonDecodeError(JsonDecodeError::Kind::syntax, "", error.what());
    } catch (const Json::exception& error) {
        // Well-formed text the library still refuses, such as a number no double holds
        // (1e400): callers know only the decode error, so nothing else may leave here.
        throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, "", error.what());
    }
}

Bytes encodePrettyJson(const Json& value) {
    // A text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes: the
    // document must stay readable JSON, and failing the whole save over one name is worse.
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool hasKey(const Json& object, std::string_view key) {
    return find(object, key) != nullptr;
}

const Json& requireObject(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_object()) {
        throwMismatch(key, "an object", value);
    }
    return value;
}

const Json& requireArray(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_array()) {
        throwMismatch(key, "an array", value);
    }
    return value;
}

std::string requireString(const Json& object, std::string_view key) {
    return stringValue(require(object, key), key);
}

bool requireBool(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_boolean()) {
        throwMismatch(key, "a Boolean", value);
    }
    return value.get<bool>();
}

std::int64_t requireInt64(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    // is_number_integer() is false for floats and Booleans; get<> would convert those silently.
    if (!value.is_number_integer()) {
        throwMismatch(key, "an integer", value);
    }
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, std::string(key),
                              "the integer " + value.dump() +
                                  " does not fit in a signed 64-bit "
                                  "integer");
    }
    return value.get<std::int64_t>();
}

std::uint64_t requireUInt64(const Json& object, std::string_view key) {
    const Json& value = require(object, key);
    if (!value.is_number_integer()) {
        throwMismatch(key, "an unsigned integer", value);
    }
    // A value built in code may be a signed integer holding a non-negative number.
    if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) {
        throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, std::string(key),
                              "the integer " + value.dump() +
                                  " does not fit in an unsigned 64-bit integer");
    }
    return value.get<std::uint64_t>();
}

Uuid requireUuid(const Json& object, std::string_view key) {
    const std::string text = requireString(object, key);
    const std::optional<Uuid> uuid = Uuid::parse(text);
    if (!uuid) {
        // Quote only the start: a damaged file can hold a very long text here.
        constexpr std::size_t kQuoted = 64;
        std::string shown = text;
        if (shown.size() > kQuoted) {
            std::size_t cut = kQuoted;
            while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) {
                --cut; // stay on a UTF-8 character boundary
            }
            shown = shown.substr(0, cut) + "...";
        }
        throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, std::string(key),
                              "\"" + shown + "\" is not a UUID");
    }
    return *uuid;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return stringValue(*value, key);
}

const Json& expectObject(const Json& value) {
    if (!value.is_object()) {
        throwMismatch("", "an object", value);
    }
    return value;
}

const Json& expectArray(const Json& value) {
    if (!value.is_array()) {
        throwMismatch("", "an array", value);
    }
    return value;
}

std::string expectString(const Json& value) {
    return stringValue(value, "");
}

} // namespace velmora::base
