/*
 * Reads, writes and removes one version text in the user defaults.
 */
#include "update/UpdatedNotice.h"

namespace velmora::update {

std::optional<std::string> UpdatedNotice::version() const {
    const std::optional<base::Json> stored = defaults_->value(key);
    // Tested first so the typed read below only meets strings; the entry itself is left unchanged.
    if (!stored || !stored->is_string()) {
        return std::nullopt;
    }
    return stored->get<std::string>();
}

void UpdatedNotice::store(const std::string& version) const {
    defaults_->set(key, version);
}

void UpdatedNotice::remove() const {
    defaults_->remove(key);
}

} // namespace velmora::update
