#include "input/LaunchpadKeyMatcher.h"

#include <algorithm>

namespace velmora::input {

bool LaunchpadKeyMatcher::matches(const KeyFields& key) {
    if (std::find(launchpadIconKeyCodes.begin(), launchpadIconKeyCodes.end(), key.keyCode) !=
        launchpadIconKeyCodes.end()) {
        return true;
    }
    return key.keyCode == 0 && (key.flags & functionShiftMask) == functionShiftMask;
}

} // namespace velmora::input
