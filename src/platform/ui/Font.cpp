#include "platform/ui/Font.h"

namespace velmora::ui {

std::string Font::name() const {
    switch (weight) {
    case Weight::light:
        return "System-Light";
    case Weight::regular:
        return "System-Regular";
    case Weight::medium:
        return "System-Medium";
    case Weight::semibold:
        return "System-Semibold";
    case Weight::bold:
        return "System-Bold";
    }
    return "System-Regular";
}

} // namespace velmora::ui
