#pragma once

#include "base/Bytes.h"
#include "base/Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::base {

// Objects keep their keys sorted (byte order), which is the order every document is written in.
using Json = nlohmann::json;

// A document that does not have the expected shape: a missing key, a value of the wrong type,
// or a value the decoder rejects. `key` names the offending key ("" for the value itself).
class JsonDecodeError : public std::runtime_error {
public:
    enum class Kind { syntax, keyNotFound, typeMismatch, dataCorrupted };

    JsonDecodeError(Kind kind, std::string key, std::string description);

    Kind kind() const { return kind_; }
    const std::string& key() const { return key_; }
    const std::string& description() const { return description_; }

private:
    Kind kind_;
    std::string key_;
    std::string description_;
};

// Parses bytes as one JSON value; throws JsonDecodeError and nothing else: syntax for malformed
// input, dataCorrupted for well-formed input no value can hold (a number beyond a double).
Json parseJson(std::string_view bytes);

// Pretty-printed JSON with sorted keys, the form every stored document is written in.
Bytes encodePrettyJson(const Json& value);

// Strict readers of one key of a JSON object. Each throws JsonDecodeError: keyNotFound when the
// key is absent, typeMismatch when the value has another JSON type. Numbers are strict: no
// fraction or float to an integer, no negative value to an unsigned one, no Boolean as a number.
// `object` itself must be an object (typeMismatch otherwise).
bool hasKey(const Json& object, std::string_view key); // present, even when null
const Json& requireObject(const Json& object, std::string_view key);
const Json& requireArray(const Json& object, std::string_view key);
std::string requireString(const Json& object, std::string_view key);
bool requireBool(const Json& object, std::string_view key);
std::int64_t requireInt64(const Json& object, std::string_view key);
std::uint64_t requireUInt64(const Json& object, std::string_view key);
Uuid requireUuid(const Json& object, std::string_view key); // dataCorrupted for a malformed UUID

// Absent or null: nothing; otherwise as the require form.
std::optional<std::string> optionalString(const Json& object, std::string_view key);

// The value itself must be an object / array (typeMismatch otherwise); for decoding elements.
const Json& expectObject(const Json& value);
const Json& expectArray(const Json& value);
// The element value itself as a string (typeMismatch otherwise).
std::string expectString(const Json& value);

} // namespace velmora::base
