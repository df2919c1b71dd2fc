/*
 * Fills a translated format in one pass: text up to the next placeholder, then the value, then on
 * from behind that placeholder.
 */
#include "shell/LocalizedFormat.h"

#include "base/Localized.h"

#include <array>

namespace velmora::shell {

std::string localizedFormat(std::string_view english,
                            std::initializer_list<std::string_view> values) {
    static constexpr std::array<std::string_view, 2> kPlaceholders = {"%@", "%lld"};
    const std::string format = base::localized(english);
    std::string text;
    std::size_t position = 0;
    for (const std::string_view value : values) {
        std::size_t found = std::string::npos;
        std::size_t length = 0;
        for (const std::string_view placeholder : kPlaceholders) {
            const std::size_t at = format.find(placeholder, position);
            // The nearer kind of placeholder wins; npos is the largest size, so an absent kind
            // never passes this test.
            if (at < found) {
                found = at;
                length = placeholder.size();
            }
        }
        // With more values than placeholders, the surplus values are dropped.
        if (found == std::string::npos) {
            break;
        }
        text.append(format, position, found - position);
        text.append(value);
        position = found + length;
    }
    text.append(format, position);
    return text;
}

} // namespace velmora::shell
