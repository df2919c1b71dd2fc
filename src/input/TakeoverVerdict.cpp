/*
 * Maps each verdict to a string literal, so the returned view stays valid; a value outside the
 * enum gives an empty view.
 */
#include "input/TakeoverVerdict.h"

namespace velmora::input {

std::string_view toString(TakeoverVerdict verdict) {
    switch (verdict) {
    case TakeoverVerdict::pass:
        return "pass";
    case TakeoverVerdict::swallow:
        return "swallow";
    case TakeoverVerdict::deliverToApp:
        return "deliverToApp";
    }
    return {};
}

} // namespace velmora::input
