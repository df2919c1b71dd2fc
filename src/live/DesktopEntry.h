#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::live {

// The main group ("[Desktop Entry]") of a desktop entry file: its keys in file order with their
// string values, unescaped. Other groups are not kept. A value type.
class DesktopEntry {
public:
    // The group every desktop entry begins with.
    static constexpr std::string_view groupName = "Desktop Entry";

    // Sets `key` to `value` (kept in place when the key is there already, else appended).
    void set(std::string_view key, std::string value);
    // The value of `key`; nothing when it is absent.
    std::optional<std::string> value(std::string_view key) const;
    // Whether `key` holds the boolean "true".
    bool isTrue(std::string_view key) const { return value(key) == "true"; }
    // The keys and values in file order.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    // The file's text: the group header, then one "key=value" line per entry, each value
    // escaped as a string value ("\\", "\n", "\t", "\r", and "\s" for a leading space).
    std::string text() const;
    // The main group of `text`; nothing when the first group is not "[Desktop Entry]" or a
    // line of it is neither a comment, blank, nor "key=value".
    static std::optional<DesktopEntry> parse(std::string_view text);

    // The Exec value that runs `arguments` (the program first) with no shell: each argument
    // that holds a reserved character (or is empty) is double-quoted with '"', '`', '$' and '\'
    // escaped, and every '%' is doubled. Set it with set("Exec", ...), which adds the string
    // escaping on top. Throws SystemError (EINVAL) when the program's name holds '=', which
    // the format does not allow there, quoted or not.
    static std::string execValue(const std::vector<std::string>& arguments);
    // The arguments of the Exec value `value` (as value() answers it): quotes and escapes
    // removed, "%%" read as "%" and other field codes dropped; nothing when a quote is not
    // closed or an escape inside quotes is not one of the four.
    static std::optional<std::vector<std::string>> execArguments(std::string_view value);

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;

private:
    std::vector<std::pair<std::string, std::string>> entries_ = {};
};

} // namespace velmora::live
