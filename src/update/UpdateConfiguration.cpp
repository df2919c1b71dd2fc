#include "update/UpdateConfiguration.h"

#include <string_view>

namespace velmora::update {
namespace {

std::string trimmedOfSpacesAndTabs(const std::optional<std::string>& entry) {
    if (!entry) {
        return {};
    }
    constexpr std::string_view blanks = " \t";
    const auto first = entry->find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    const auto last = entry->find_last_not_of(blanks);
    return entry->substr(first, last - first + 1);
}

} // namespace

UpdateConfiguration UpdateConfiguration::fromEntries(const std::optional<std::string>& feedEntry,
                                                     const std::optional<std::string>& keyEntry) {
    UpdateConfiguration configuration;
    if (std::optional<Url> feed = Url::parse(trimmedOfSpacesAndTabs(feedEntry));
        feed && feed->isSecure()) {
        configuration.feedURL = std::move(feed);
    }
    if (std::string key = trimmedOfSpacesAndTabs(keyEntry); !key.empty()) {
        configuration.publicKey = std::move(key);
    }
    return configuration;
}

} // namespace velmora::update
