/*
 * Appends JSON text to one output buffer as calls arrive, with a stack of open containers deciding
 * commas, line breaks and indentation. Inside an object each value follows its own key call, which
 * has already written the separator; inside an array the value writes it itself. Begin and end
 * calls must pair up before the text is taken. Strings are checked as UTF-8 while they are copied,
 * and a bad byte ends the write with an exception.
 */
#include "base/JsonWriter.h"

#include "base/NumberFormat.h"

#include <cassert>
#include <utility>

namespace velmora::base {
namespace {

// The length of the UTF-8 sequence at `text[i]`, or 0 when it is not a valid one (overlong
// forms, surrogates and code points above U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Tests the bound before reading, so a sequence cut off by the end of the text counts as
    // invalid.
    const auto continuation = [&](std::size_t k) {
        return k < text.size() && (byte(k) & 0xC0) == 0x80;
    };
    if (lead < 0x80) {
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the
    // final 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(i + 1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(i + 1) || !continuation(i + 2)) {
            return 0;
        }
        const unsigned char second = byte(i + 1);
        // After 0xE0 a small second byte is overlong; after 0xED a large one is a surrogate: ED A0
        // 80 would be U+D800 and gives 0.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F)) {
            return 0;
        }
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) {
            return 0;
        }
        const unsigned char second = byte(i + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

} // namespace

void JsonWriter::beginObject() {
    open('{', true);
}
void JsonWriter::endObject() {
    close('}');
}
void JsonWriter::beginArray() {
    open('[', false);
}
void JsonWriter::endArray() {
    close(']');
}

// Needs an object as the innermost container and no other key still waiting for its value.
void JsonWriter::key(std::string_view name) {
    assert(!open_.empty() && open_.back().isObject && !afterKey_);
    Container& container = open_.back();
    if (!container.isEmpty) {
        out_ += ',';
    }
    container.isEmpty = false;
    newLine(open_.size());
    writeString(name);
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
    beginValue();
    writeString(text);
}

void JsonWriter::value(std::int64_t number) {
    beginValue();
    out_ += numberFormat::decimal(number);
}

void JsonWriter::value(std::uint64_t number) {
    beginValue();
    out_ += numberFormat::decimal(number);
}

void JsonWriter::value(bool flag) {
    beginValue();
    out_ += flag ? "true" : "false";
}

Bytes JsonWriter::take() {
    assert(open_.empty());
    afterKey_ = false;
    return std::exchange(out_, {});
}

// Writes whatever must precede a value: nothing after a key or at the top level, otherwise the
// array's comma and line break.
void JsonWriter::beginValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) {
        return;
    }
    Container& container = open_.back();
    assert(!container.isObject);
    if (!container.isEmpty) {
        out_ += ',';
    }
    container.isEmpty = false;
    newLine(open_.size());
}

void JsonWriter::open(char bracket, bool isObject) {
    // Must run before the push, while the top of the stack is still the parent whose comma and
    // indentation this bracket needs.
    beginValue();
    out_ += bracket;
    open_.push_back(Container{isObject, true});
}

void JsonWriter::close(char bracket) {
    assert(!open_.empty() && !afterKey_);
    const bool wasEmpty = open_.back().isEmpty;
    // Popped first so that the bracket lines up with the parent's level; an empty container skips
    // the line break and stays "{}" or "[]".
    open_.pop_back();
    if (!wasEmpty) {
        newLine(open_.size());
    }
    out_ += bracket;
}

void JsonWriter::newLine(std::size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

void JsonWriter::writeString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out_ += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = sequenceLength(text, i);
            if (length == 0) {
                throw JsonEncodeError("text is not valid UTF-8");
            }
            // Valid multi-byte characters are copied unescaped.
            out_.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\b':
            out_ += "\\b";
            break;
        case '\f':
            out_ += "\\f";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (c < 0x20) {
                out_ += "\\u00";
                out_ += hex[c >> 4];
                out_ += hex[c & 0xF];
            } else {
                out_ += static_cast<char>(c);
            }
        }
        ++i;
    }
    out_ += '"';
}

} // namespace velmora::base
