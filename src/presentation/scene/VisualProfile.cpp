#include "presentation/scene/VisualProfile.h"

namespace velmora::presentation {

const VisualProfile& VisualProfile::defaultProfile() {
    // A function-local constant: built thread-safely on first use and never changed.
    static const VisualProfile profile{};
    return profile;
}

} // namespace velmora::presentation
