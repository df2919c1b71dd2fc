/*
 * Measures text by laying it out with QtTextLayout on a one-pixel image that serves only as a
 * source of font metrics, and returns the layout's size; nothing is painted.
 */
#include "platform/qt/QtTextMeasurer.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtTextLayout.h"

#include <cmath>

namespace velmora::qt {
namespace {

// One inch is 0.0254 m, so 96 / 0.0254 is about 3779.5, rounded up.
constexpr int kDotsPerMeterAt96Dpi = 3780;

} // namespace

QtTextMeasurer::QtTextMeasurer() : reference_(1, 1, QImage::Format_ARGB32_Premultiplied) {
    reference_.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    reference_.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
}

base::Size QtTextMeasurer::measure(std::string_view text, const ui::Font& font,
                                   std::optional<double> wrapWidth) const {
    const QFont qfont = toQFont(font, reference_.logicalDpiY());
    const QtTextLayout layout(toQString(text), qfont, &reference_, wrapWidth, std::nullopt,
                              std::nullopt, ui::TextTruncation::none);
    return base::Size{layout.size().width(), layout.size().height()};
}

} // namespace velmora::qt
