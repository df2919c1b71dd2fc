#pragma once

#include "base/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "presentation/scene/VisualProfile.h"

#include <memory>

namespace velmora::ui {
class WindowServer;
}

namespace velmora::presentation {

// The launcher's search field: a magnifying glass at the leading edge and the editable query
// after it, white on the capsule that holds it, "Search" while empty. The text field is the
// focusable part, "palisor.searchField". Flipped; main thread.
class LauncherSearchField final : public ui::View {
public:
    // A field drawn from `profile`; `windowServer` draws the glass.
    LauncherSearchField(VisualProfile profile, const ui::WindowServer& windowServer);
    ~LauncherSearchField() override;

    // The editable query.
    ui::TextField& textField() const { return *textField_; }
    // The magnifying glass.
    ui::Layer& glassLayer() const { return *glass_; }

private:
    void sizeDidChange() override;
    // Draws the glass for the current backing scale; false when the symbol cannot be drawn.
    bool drawGlass(double scale);

    VisualProfile profile_ = VisualProfile::defaultProfile();
    const ui::WindowServer& windowServer_; // not owned; outlives every view
    std::shared_ptr<ui::TextField> textField_ = std::make_shared<ui::TextField>(); // a subview
    std::shared_ptr<ui::Layer> glass_ = ui::Layer::make(); // owned; in the view's layer
    double glassScale_ = 0;                                // the scale the glass was drawn at
};

} // namespace velmora::presentation
