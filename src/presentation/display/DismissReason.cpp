/*
 * Maps each dismiss reason to fixed text for logs.
 */
#include "presentation/display/DismissReason.h"

namespace velmora::presentation {

std::string_view toString(DismissReason reason) {
    switch (reason) {
    case DismissReason::escape:
        return "escape";
    case DismissReason::background:
        return "background";
    case DismissReason::appOpened:
        return "appOpened";
    case DismissReason::suspend:
        return "suspend";
    case DismissReason::screenLost:
        return "screenLost";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

} // namespace velmora::presentation
