#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velmora::base {

// Thrown for text that is not valid UTF-8: JSON cannot carry it faithfully.
class JsonEncodeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Writes JSON text straight from values, in the pretty-printed form of encodePrettyJson, for
// documents whose encoding is on a hot path (building a Json tree first costs several times
// more). Keys are written in the order given, so callers give them sorted.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    // The key of the next value of the current object.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(std::uint64_t number);
    void value(bool flag);

    // The text written so far; the writer is empty afterwards.
    Bytes take();

private:
    struct Container {
        bool isObject = false;
        bool isEmpty = true;
    };

    void beginValue();
    void open(char bracket, bool isObject);
    void close(char bracket);
    void newLine(std::size_t depth);
    void writeString(std::string_view text);

    Bytes out_ = {};
    std::vector<Container> open_ = {};
    bool afterKey_ = false;
};

} // namespace velmora::base
