/*
 * Reads and writes the main group of a desktop entry file and converts its Exec value to and from
 * an argument list. Two layers of escaping are kept apart: text() and parse() handle the string
 * escapes of any value, while execValue() and execArguments() handle quoting and percent signs
 * within Exec. To write a command, build it with execValue(), store it with set() and call text();
 * reading runs the same steps backwards.
 */
#include "live/DesktopEntry.h"

#include "base/SystemError.h"

#include <algorithm>
#include <cerrno>

namespace velmora::live {
namespace {

// An argument holding any of these is quoted as a whole. Inside the quotes only the characters of
// the second list take a backslash.
constexpr std::string_view kReservedInExec = " \t\n\r\"'\\><~|&;$*?#`()";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// This is the outer layer, applied on top of Exec quoting. The argument a$b becomes "a\$b" from
// execValue(), and its backslash is doubled here, giving "a\\$b" in the file.
std::string escapedString(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Readers drop the blanks after '='.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The string escapes are undone; any other backslash stays for the Exec quoting beneath.
std::string unescapedString(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            out.push_back(' ');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            out.push_back('\\');
            out.push_back(value[i + 1]);
        }
        // Skips the second character of the pair, so that it is not read again. Two backslashes
        // followed by n thus give a backslash and an n, not a newline.
        ++i;
    }
    return out;
}

// The result is a view into `text` and lives no longer than it does; a text of blanks alone gives
// an empty view.
std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isCommentOrBlank(std::string_view line) {
    const std::string_view trimmed = trimmedBlanks(line);
    return trimmed.empty() || trimmed.front() == '#';
}

std::string quotedArgument(const std::string& argument) {
    // An empty argument is written as a pair of quotes, as it would otherwise disappear between
    // the spaces.
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(kReservedInExec) != std::string::npos;
    std::string out;
    if (needsQuotes) {
        out.push_back('"');
    }
    for (const char c : argument) {
        if (needsQuotes && kEscapedInQuotes.find(c) != std::string_view::npos) {
            out.push_back('\\');
        }
        out.push_back(c);
        // Doubled with or without quotes: 50% off becomes "50%% off".
        if (c == '%') {
            out.push_back('%'); // a literal percent, not a field code
        }
    }
    if (needsQuotes) {
        out.push_back('"');
    }
    return out;
}

} // namespace

void DesktopEntry::set(std::string_view key, std::string value) {
    // Replacing a value keeps the key at its first position, and text() writes keys in that order.
    // When a parsed file repeats a key, the last value wins.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found != entries_.end()) {
        found->second = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

std::optional<std::string> DesktopEntry::value(std::string_view key) const {
    for (const auto& [name, value] : entries_) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

std::string DesktopEntry::text() const {
    std::string out = "[" + std::string(groupName) + "]\n";
    for (const auto& [key, value] : entries_) {
        out += key + "=" + escapedString(value) + "\n";
    }
    return out;
}

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text) {
    DesktopEntry entry;
    bool inMainGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Without this case, npos + 1 would wrap to 0 and the
        // same text would be read forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Accepts lines that end in a carriage return and newline.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (isCommentOrBlank(line)) {
            continue;
        }
        if (line.front() == '[') {
            if (inMainGroup) {
                break; // the next group; only the main one is kept
            }
            // The main group has to come first; a text that opens with another group is refused.
            if (line != "[" + std::string(groupName) + "]") {
                return std::nullopt;
            }
            inMainGroup = true;
            continue;
        }
        const auto equals = line.find('=');
        // Refuses an entry ahead of the group header and a line that is neither header, comment
        // nor assignment. The first '=' splits the line, so a value may contain more of them.
        if (!inMainGroup || equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = trimmedBlanks(line.substr(0, equals));
        if (key.empty()) {
            return std::nullopt;
        }
        std::string_view value = line.substr(equals + 1);
        // A value of blanks alone gives npos, which the minimum turns into the full length,
        // leaving an empty value. Trailing blanks are kept.
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        entry.set(key, unescapedString(value));
    }
    // Reached without a header when the text is empty or holds only comments and blank lines.
    if (!inMainGroup) {
        return std::nullopt;
    }
    return entry;
}

std::string DesktopEntry::execValue(const std::vector<std::string>& arguments) {
    // Only the program is tested; a later argument such as --name=x may contain '='.
    if (!arguments.empty() && arguments.front().find('=') != std::string::npos) {
        throw base::SystemError(std::string(base::kPosixErrorDomain), EINVAL,
                                "a desktop entry cannot start a program whose path holds '=': " +
                                    arguments.front());
    }
    std::string out;
    for (const std::string& argument : arguments) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += quotedArgument(argument);
    }
    return out;
}

std::optional<std::vector<std::string>> DesktopEntry::execArguments(std::string_view value) {
    std::vector<std::string> arguments;
    std::string current;
    // Kept apart from `current` being empty, so that a quoted empty argument is still counted.
    bool inArgument = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Handled ahead of the quotes, so it applies inside them too. A lone %f adds no argument,
        // while --file=%f gives --file=.
        if (c == '%') {
            // "%%" is a percent; any other field code expands to nothing here.
            if (i + 1 < value.size() && value[i + 1] == '%') {
                current.push_back('%');
                inArgument = true;
            }
            ++i;
            continue;
        }
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\') {
                // Within quotes a backslash must precede one of the four escapable characters;
                // anything else, or the end of the value, makes the whole value invalid.
                if (i + 1 == value.size() ||
                    kEscapedInQuotes.find(value[i + 1]) == std::string_view::npos) {
                    return std::nullopt;
                }
                current.push_back(value[++i]);
            } else {
                current.push_back(c);
            }
            continue;
        }
        // A run of spaces separates only once, because `inArgument` is already false at the second
        // one.
        if (c == ' ') {
            if (inArgument) {
                arguments.push_back(std::move(current));
                // A moved-from string has no specified content, so it is cleared before reuse.
                current.clear();
                inArgument = false;
            }
            continue;
        }
        inArgument = true;
        // A quote does not end the argument, so quoted and plain parts join: a"b c"d reads as the
        // single argument ab cd.
        if (c == '"') {
            inQuotes = true;
        } else {
            current.push_back(c);
        }
    }
    // A quote left open makes the value invalid.
    if (inQuotes) {
        return std::nullopt;
    }
    // The last argument has no space after it to complete it in the loop.
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

} // namespace velmora::live
