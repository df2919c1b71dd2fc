#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>

class QString;

// Value conversions between the toolkit's types and Qt's, in one place.
namespace velmora::qt {

QColor toQColor(const ui::Color& color);
// The system font at `font`'s size in points, which are logical pixels, for a device of `dpi`
// logical dots per inch; so text has the same pixel size on every device.
QFont toQFont(const ui::Font& font, double dpi);
// The same rectangle in Qt's form; no change of coordinate space.
QRectF toQRectF(const base::Rect& rect);
QString toQString(std::string_view text);

} // namespace velmora::qt
