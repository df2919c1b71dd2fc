#pragma once

#include "base/NumberFormat.h"

#include <concepts>
#include <string>
#include <string_view>

namespace velmora::base {

// Builds one diagnostic line: an event word followed by " key=value" fields, for example
// DiagnosticLine("catalogQueued").add("incomingGeneration", 5).add("error", "storageFailure")
// gives "catalogQueued incomingGeneration=5 error=storageFailure". Values are written as given,
// without quoting; only a carriage return or line feed becomes a blank, because the log keeps
// one line per entry.
class DiagnosticLine {
public:
    // A line holding only `event`.
    explicit DiagnosticLine(std::string_view event);

    // Appends " key=value" with a text value.
    DiagnosticLine& add(std::string_view key, std::string_view value);
    // Appends " key=value"; a separate overload so that a literal is not taken for a Boolean.
    DiagnosticLine& add(std::string_view key, const char* value);
    // Appends " key=true" or " key=false".
    DiagnosticLine& add(std::string_view key, bool value);
    // Appends " key=" and the integer in decimal.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool> &&
             !std::same_as<Integer, char>) DiagnosticLine& add(std::string_view key,
                                                               Integer value) {
        return add(key, std::string_view(numberFormat::decimal(value)));
    }
    // Appends " key=" and the shortest text that reads back as `value` ("0.25", "3", "nan").
    DiagnosticLine& add(std::string_view key, double value);
    // A character would otherwise print as its code; pass it as text.
    DiagnosticLine& add(std::string_view key, char value) = delete;

    // Appends a blank and `tail` as it stands, such as a state summary that already has the
    // key=value form; an empty tail adds nothing.
    DiagnosticLine& append(std::string_view tail);

    // The line built so far, without a line break.
    const std::string& text() const { return text_; }

private:
    // Appends `part` with every CR and LF turned into a blank.
    void appendSingleLine(std::string_view part);

    std::string text_;
};

} // namespace velmora::base
