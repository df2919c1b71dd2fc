/*
 * Writes a frame as text in the form {{x, y}, {width, height}}, leaving the format of the numbers
 * to base::numberFormat::shortest.
 */
#include "presentation/window/ScreenInfo.h"

#include "base/NumberFormat.h"

namespace velmora::presentation {

std::string frameIdentifier(base::Rect frame) {
    return "{{" + base::numberFormat::shortest(frame.minX()) + ", " +
           base::numberFormat::shortest(frame.minY()) + "}, {" +
           base::numberFormat::shortest(frame.width()) + ", " +
           base::numberFormat::shortest(frame.height()) + "}}";
}

} // namespace velmora::presentation
