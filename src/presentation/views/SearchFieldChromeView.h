#pragma once

#include "base/Geometry.h"
#include "platform/ui/View.h"
#include "presentation/scene/VisualProfile.h"

namespace velmora::presentation {

// The rounded translucent capsule behind the launcher's search field: a grey fill with a thin
// white border, its corners rounded by the profile's radius, capped at half its height. The
// search field inside draws only its text. Flipped; main thread.
class SearchFieldChromeView final : public ui::View {
public:
    // A capsule drawn from `profile`, covering `frame`.
    explicit SearchFieldChromeView(VisualProfile profile, base::Rect frame = {});

    // The corner radius the capsule is drawn with at its current height.
    double cornerRadius() const;

private:
    void sizeDidChange() override;
    void updateChrome();

    VisualProfile profile_ = VisualProfile::defaultProfile();
};

} // namespace velmora::presentation
