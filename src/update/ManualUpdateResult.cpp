/*
 * Renders a result as its kind with the text in parentheses; a value outside the enumeration reads
 * as unavailable.
 */
#include "update/ManualUpdateResult.h"

namespace velmora::update {

std::string ManualUpdateResult::description() const {
    switch (kind) {
    case Kind::upToDate:
        return "upToDate(" + text + ")";
    case Kind::updating:
        return "updating(" + text + ")";
    case Kind::unavailable:
        return "unavailable(" + text + ")";
    }
    return "unavailable(" + text + ")";
}

} // namespace velmora::update
