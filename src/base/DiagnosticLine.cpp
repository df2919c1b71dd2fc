/*
 * Assembles one log line in a single string. The typed add overloads turn their value into text
 * and pass it to the string_view overload, and all caller text goes through appendSingleLine, so
 * no value can break the line.
 */
#include "base/DiagnosticLine.h"

namespace velmora::base {

DiagnosticLine::DiagnosticLine(std::string_view event) {
    appendSingleLine(event);
}

DiagnosticLine& DiagnosticLine::add(std::string_view key, std::string_view value) {
    text_.push_back(' ');
    appendSingleLine(key);
    text_.push_back('=');
    appendSingleLine(value);
    return *this;
}

DiagnosticLine& DiagnosticLine::add(std::string_view key, const char* value) {
    // Constructing a string_view from a null pointer is undefined, so null is written as an empty
    // value: "key=".
    return add(key, std::string_view(value != nullptr ? value : ""));
}

DiagnosticLine& DiagnosticLine::add(std::string_view key, bool value) {
    return add(key, std::string_view(value ? "true" : "false"));
}

DiagnosticLine& DiagnosticLine::add(std::string_view key, double value) {
    return add(key, std::string_view(numberFormat::shortest(value)));
}

DiagnosticLine& DiagnosticLine::append(std::string_view tail) {
    if (!tail.empty()) {
        text_.push_back(' ');
        appendSingleLine(tail);
    }
    return *this;
}

void DiagnosticLine::appendSingleLine(std::string_view part) {
    for (const char c : part) {
        text_.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
}

} // namespace velmora::base
