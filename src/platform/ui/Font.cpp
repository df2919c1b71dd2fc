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

Font::Weight Font::weightFromScale(double weight) {
    // Boundaries half-way between the scale values of neighbouring weights (light is -0.4);
    // a weight that is not a number is regular.
    if (weight < -0.2) {
        return Weight::light;
    }
    if (!(weight >= 0.115)) {
        return Weight::regular;
    }
    if (weight < 0.265) {
        return Weight::medium;
    }
    if (weight < 0.35) {
        return Weight::semibold;
    }
    return Weight::bold;
}

} // namespace velmora::ui
