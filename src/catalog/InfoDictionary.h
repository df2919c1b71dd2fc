#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::catalog {

// The text entries of one property-list dictionary: a bundle's Info.plist or one of its
// localised InfoPlist.strings tables. Values of any other type are not kept, so they read as
// absent.
class InfoDictionary {
public:
    InfoDictionary() = default;

    // The dictionary in XML or binary property-list bytes; nothing when the bytes do not parse
    // or hold something other than a dictionary.
    static std::optional<InfoDictionary> fromPropertyList(std::string_view bytes);

    // A strings table: a property list, or the "key" = "value"; text form in UTF-8 or UTF-16
    // (with a byte-order mark); nothing when it does not parse.
    static std::optional<InfoDictionary> fromStringsTable(std::string_view bytes);

    // The value of `key` when it is a non-empty text; nothing otherwise.
    std::optional<std::string> text(std::string_view key) const;

    // Sets a text entry (for building dictionaries in code).
    void set(std::string key, std::string value);

    // The number of text entries.
    std::size_t size() const { return texts_.size(); }

    friend bool operator==(const InfoDictionary&, const InfoDictionary&) = default;

private:
    std::map<std::string, std::string, std::less<>> texts_ = {};
};

} // namespace velmora::catalog
