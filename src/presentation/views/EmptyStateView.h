#pragma once

#include "base/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"
#include "presentation/scene/VisualProfile.h"

#include <memory>
#include <string>

namespace velmora::ui {
class WindowServer;
}

namespace velmora::presentation {

// The message shown in place of the grid when there is nothing to show: one centred line of
// text, optionally below a magnifying-glass glyph in a rounded outline box, scaled to the
// surface it covers. The view controller decides the text and the glyph; the caller hides the
// view. It never takes a click. Flipped; main thread.
class EmptyStateView final : public ui::View {
public:
    // An empty, zero-sized view drawn from `profile`; `windowServer` draws the glyph.
    EmptyStateView(VisualProfile profile, const ui::WindowServer& windowServer);
    ~EmptyStateView() override;

    // Covers `rect` (the launcher surface's bounds) and shows `text`, below the glyph when
    // `glyphVisible`; the view becomes visible. Nothing animates.
    void show(std::string text, bool glyphVisible, base::Rect rect);

    // The message line, the glyph's box and the glyph.
    ui::Label& label() const { return *label_; }
    ui::ShapeLayer& box() const { return *box_; }
    ui::Layer& glyph() const { return *glyph_; }

private:
    // Never a hit: clicks reach the views below.
    ui::View* hitTest(base::Point point) override;
    // Draws the tinted symbol for a box of side `boxSide` centred on `centre`; false when the
    // symbol cannot be drawn.
    bool placeGlyph(double boxSide, base::Point centre);
    // Pixels per point of the view's window, else of the main screen, else 2.
    double backingScale() const;

    std::shared_ptr<ui::Label> label_ = std::make_shared<ui::Label>(); // owned, as a subview
    std::shared_ptr<ui::ShapeLayer> box_ = ui::ShapeLayer::make();     // owned; in the view's layer
    std::shared_ptr<ui::Layer> glyph_ = ui::Layer::make();             // owned; in the view's layer
    VisualProfile profile_ = VisualProfile::defaultProfile();
    const ui::WindowServer& windowServer_; // not owned; outlives every view
};

} // namespace velmora::presentation
