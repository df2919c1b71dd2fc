/*
 * Places a magnifying glass and an editable text field side by side. The constructor configures
 * both once; after that each size change redraws the glass only when the backing scale differs
 * from the last one drawn, then positions it and gives the text field the remaining width. The
 * symbol comes from the window server's image renderer and is recoloured white before it becomes
 * the layer's contents.
 */
#include "presentation/launcher/LauncherSearchField.h"

#include "base/Localized.h"
#include "core/model/AccessibilityIdentifier.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageRendering.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::presentation {
namespace {

constexpr double kGlassGap = 6;
constexpr double kGlassOpacity = 0.7;

// A template symbol in white: every pixel keeps its coverage.
std::shared_ptr<const ui::Image> whiteTemplate(const ui::Image& symbol) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(symbol.width()) *
                   static_cast<std::size_t>(symbol.height()));
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            // The alpha is the top byte. Repeating it in all four bytes gives white already
            // multiplied by its alpha: a coverage of 0x80 becomes 0x80808080.
            const std::uint32_t a = symbol.pixel(x, y) >> 24;
            pixels.push_back((a << 24) | (a << 16) | (a << 8) | a); // premultiplied white
        }
    }
    return ui::Image::make(symbol.width(), symbol.height(), symbol.colorSpace(), std::move(pixels));
}

} // namespace

LauncherSearchField::LauncherSearchField(VisualProfile profile,
                                         const ui::WindowServer& windowServer)
    : View(base::Rect{}, true), profile_(std::move(profile)), windowServer_(windowServer) {
    textField_->setPlaceholder(base::localized("Search"));
    textField_->setFont(ui::Font::system(profile_.searchFontSize));
    textField_->setTextColor(ui::Color::white(1));
    textField_->setBackgroundColor(std::nullopt);
    textField_->setEditable(true);
    textField_->setAccessibilityIdentifier(core::accessibilityIdentifier("searchField"));
    textField_->setAccessibilityLabel(base::localized("Search"));
    addSubview(textField_);
    glass_->setContentsGravity(ui::ContentsGravity::resizeAspect);
    glass_->setOpacity(kGlassOpacity);
    layer().addSublayer(glass_);
}

LauncherSearchField::~LauncherSearchField() = default;

void LauncherSearchField::sizeDidChange() {
    const base::Rect box = bounds();
    // Outside a window the main screen's scale is used, and 2 when there is no screen either.
    const double scale = window() != nullptr ? window()->backingScaleFactor()
                         : windowServer_.mainScreen()
                             ? windowServer_.mainScreen()->backingScaleFactor
                             : 2;
    // The stored scale changes only after a successful draw, so a symbol that could not be drawn
    // is tried again at the next size change.
    if (scale != glassScale_ && drawGlass(scale)) {
        glassScale_ = scale;
    }
    double leading = 0;
    if (glass_->contents()) {
        const double side = std::min(profile_.searchIconPointSize, box.height());
        ui::Transaction still;
        still.setDisableActions(true);
        // In a box 40 high with an icon size of 20, the glass sits at y 10 and the text starts at
        // x 26. A box lower than the icon size shrinks the glass to its height.
        glass_->setFrame(base::Rect::make(0, (box.height() - side) / 2, side, side));
        leading = side + kGlassGap;
    }
    // The clamp keeps the width from going negative in a box narrower than the glass and its gap.
    textField_->setFrame(
        base::Rect::make(leading, 0, std::max(0.0, box.width() - leading), box.height()));
}

bool LauncherSearchField::drawGlass(double scale) {
    const auto symbol = windowServer_.imageRenderer().symbolImage(
        "magnifyingglass", profile_.searchIconPointSize, ui::Font::Weight::medium, scale);
    if (!symbol) {
        return false;
    }
    glass_->setContents(whiteTemplate(*symbol));
    glass_->setContentsScale(scale);
    return true;
}

} // namespace velmora::presentation
