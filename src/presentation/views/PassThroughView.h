#pragma once

#include "base/Geometry.h"
#include "platform/ui/View.h"

namespace velmora::presentation {

// A transparent container that never takes a click itself: a click on its empty area falls
// through to whatever lies behind it, while its subviews still take theirs. Holds the
// launcher's page strip and the folder panel's grid. Flipped; main thread.
class PassThroughView final : public ui::View {
public:
    // An empty container covering `frame`.
    explicit PassThroughView(base::Rect frame = {});
};

} // namespace velmora::presentation
