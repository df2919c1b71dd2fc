/*
 * Keeps the relaunch time in the user defaults and reads it back once.
 */
#include "update/UpdateRelaunchMarker.h"

namespace velmora::update {

void UpdateRelaunchMarker::store(double now) const {
    defaults_->set(key, now);
}

bool UpdateRelaunchMarker::consume(double now) const {
    const std::optional<base::Json> stored = defaults_->value(key);
    if (!stored || !stored->is_number()) {
        return false;
    }
    const double age = now - stored->get<double>();
    // Removal precedes the age test, so an expired marker goes too. Stored 1000 counts at 1300,
    // not at 1301.
    defaults_->remove(key);
    return age >= 0 && age <= maximumAge;
}

} // namespace velmora::update
