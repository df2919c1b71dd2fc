/*
 * Stateless conversions that bring out-of-range colours and font sizes into a range Qt accepts
 * before handing them over.
 */
#include "platform/qt/QtConversions.h"

#include <QFontDatabase>
#include <QString>

#include <algorithm>

namespace velmora::qt {

QColor toQColor(const ui::Color& color) {
    auto unit = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return QColor::fromRgbF(
        static_cast<float>(unit(color.red)), static_cast<float>(unit(color.green)),
        static_cast<float>(unit(color.blue)), static_cast<float>(unit(color.alpha)));
}

QFont toQFont(const ui::Font& font, double dpi) {
    QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // At 96 dpi a size of 12 becomes 9 points, which Qt draws 12 pixels high; at 144 dpi it
    // becomes 6 points, again 12 pixels. The minimum of 0.5 keeps the size positive, as Qt
    // requires, and a dpi of zero or less counts as 96.
    result.setPointSizeF(std::max(font.pointSize, 0.5) * 72.0 / (dpi > 0 ? dpi : 96.0));
    switch (font.weight) {
    case ui::Font::Weight::light:
        result.setWeight(QFont::Light);
        break;
    case ui::Font::Weight::regular:
        result.setWeight(QFont::Normal);
        break;
    case ui::Font::Weight::medium:
        result.setWeight(QFont::Medium);
        break;
    case ui::Font::Weight::semibold:
        result.setWeight(QFont::DemiBold);
        break;
    case ui::Font::Weight::bold:
        result.setWeight(QFont::Bold);
        break;
    }
    return result;
}

QRectF toQRectF(const base::Rect& rect) {
    const base::Rect r = rect.standardized();
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

QString toQString(std::string_view text) {
    // The length is passed along, so the view needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace velmora::qt
