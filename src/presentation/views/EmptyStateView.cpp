/*
 * Shows a centred text line, with or without a boxed glyph above it, laid out afresh for the
 * rectangle passed to show. The constructor fixes the styling that does not change and adds both
 * layers and the label; show sets the frame, fonts and box outline, then calls placeGlyph when the
 * glyph is wanted. placeGlyph asks the window server's renderer for the symbol at the scale
 * backingScale finds, tints a copy pixel by pixel and centres it in the box. If any of that fails,
 * show hides the glyph but keeps the box and the text.
 */
#include "presentation/views/EmptyStateView.h"
#include "core/model/AccessibilityIdentifier.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageRendering.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::presentation {
namespace {

// The symbol's opaque pixels tinted by white at alpha 0.45 drawn source-atop: each colour
// channel becomes 0.45 · alpha + 0.55 · channel, the alpha stays.
std::shared_ptr<const ui::Image> tinted(const ui::Image& symbol) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(symbol.width()) *
                   static_cast<std::size_t>(symbol.height()));
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            const std::uint32_t p = symbol.pixel(x, y);
            const std::uint32_t alpha = p >> 24;
            auto channel = [&](int shift) {
                const double c = static_cast<double>((p >> shift) & 0xFF);
                // With alpha 255, a channel of 0 becomes 114.75, rounded to 115, and a channel of
                // 255 stays 255. A fully clear pixel, all zero, stays all zero because the white
                // term is scaled by alpha.
                const double mixed = std::round(0.45 * alpha + 0.55 * c);
                return static_cast<std::uint32_t>(std::clamp(mixed, 0.0, 255.0)) << shift;
            };
            pixels.push_back((alpha << 24) | channel(16) | channel(8) | channel(0));
        }
    }
    return ui::Image::make(symbol.width(), symbol.height(), symbol.colorSpace(), std::move(pixels));
}

} // namespace

EmptyStateView::EmptyStateView(VisualProfile profile, const ui::WindowServer& windowServer)
    : View(base::Rect{}, true), profile_(std::move(profile)), windowServer_(windowServer) {
    box_->setFillColor(std::nullopt);
    box_->setStrokeColor(ui::Color::white(1, 0.3));
    box_->setLineWidth(2);
    glyph_->setContentsGravity(ui::ContentsGravity::resizeAspect);
    layer().addSublayer(box_);
    layer().addSublayer(glyph_);
    label_->setText({});
    label_->setAlignment(ui::TextAlignment::center);
    label_->setTextColor(ui::Color::white(1, 0.6));
    label_->setAccessibilityIdentifier(core::accessibilityIdentifier("emptyLabel"));
    addSubview(label_);
}

EmptyStateView::~EmptyStateView() = default;

void EmptyStateView::show(std::string text, bool glyphVisible, base::Rect rect) {
    // Declared before the first change so that all the layer changes below are made inside the
    // transaction.
    ui::Transaction transaction;
    transaction.setDisableActions(true);
    setFrame(rect);
    const double w = rect.width();
    const double h = rect.height();
    // The 1.0 caps the scale, so a surface larger than the reference size does not enlarge the
    // glyph or the text.
    double s = std::min({w / profile_.referenceSize.width, h / profile_.referenceSize.height, 1.0});
    // Written as a negated comparison so that NaN ends up as 0 along with negative values; `s < 0`
    // would let NaN through into every size below.
    if (!(s >= 0)) {
        s = 0;
    }
    label_->setText(std::move(text));
    double fontSize = 20;
    if (glyphVisible) {
        // Scaled text stops shrinking at 15: a profile size of 24 at scale 0.5 would give 12 and
        // is raised to 15. Without the glyph the size stays 20 whatever the surface.
        fontSize = std::max(15.0, profile_.emptyTextFontSize * s);
        label_->setFont(ui::Font::system(fontSize, ui::Font::Weight::regular));
        label_->setTextColor(ui::Color::white(1, 0.6));
    } else {
        label_->setFont(ui::Font::system(fontSize, ui::Font::Weight::light));
        label_->setTextColor(ui::Color::white(1, 0.7));
    }

    const double b = s * profile_.emptyGlyphBoxSize;
    const base::Rect square = base::Rect::make(w / 2 - b / 2, 0.513 * h - b / 2, b, b);
    box_->setFrame(bounds());
    // The inset of 1 is half the line width of 2, so the outline's outer edge lands on the square
    // instead of spilling past it.
    box_->setPath(ui::Path::roundedRect(square.insetBy(1, 1), 0.23 * b));
    box_->setHidden(!glyphVisible);
    glyph_->setHidden(!glyphVisible);

    const double lineHeight = std::ceil(1.4 * fontSize);
    double centreY = h / 2;
    if (glyphVisible) {
        // A glyph that cannot be drawn is hidden rather than left showing an earlier frame.
        if (!placeGlyph(b, base::Point{square.midX(), square.midY()})) {
            glyph_->setContents(nullptr);
            glyph_->setHidden(true);
        }
        centreY = 0.6 * h;
    }
    label_->setFrame(base::Rect::make(0, centreY - lineHeight / 2, w, lineHeight));
    setHidden(false);
}

bool EmptyStateView::placeGlyph(double boxSide, base::Point centre) {
    const double scale = backingScale();
    const auto symbol = windowServer_.imageRenderer().symbolImage("magnifyingglass", 0.3 * boxSide,
                                                                  ui::Font::Weight::light, scale);
    if (!symbol) {
        return false;
    }
    const auto image = tinted(*symbol);
    if (!image) {
        return false;
    }
    // The image counts pixels and the layer's frame points: 60 pixels at scale 2 take up 30
    // points.
    const double width = image->width() / scale;
    const double height = image->height() / scale;
    glyph_->setContents(image);
    glyph_->setContentsScale(scale);
    glyph_->setFrame(base::Rect::make(centre.x - width / 2, centre.y - height / 2, width, height));
    return true;
}

double EmptyStateView::backingScale() const {
    if (const ui::Window* window = this->window()) {
        return window->backingScaleFactor();
    }
    if (const auto screen = windowServer_.mainScreen()) {
        return screen->backingScaleFactor;
    }
    return 2;
}

ui::View* EmptyStateView::hitTest(base::Point) {
    return nullptr;
}

} // namespace velmora::presentation
