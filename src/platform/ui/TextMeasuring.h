#pragma once

#include "base/Geometry.h"
#include "platform/ui/Font.h"

#include <optional>
#include <string_view>

namespace velmora::ui {

// Measures text the way the compositor draws it, so that layout and drawing agree.
class TextMeasuring {
public:
    virtual ~TextMeasuring() = default;

    // The size `text` takes in `font`: a single line when `wrapWidth` is nothing, otherwise
    // wrapped at word boundaries into lines no wider than `wrapWidth`. The height is a whole
    // number of lines; an empty text is one empty line high.
    virtual base::Size measure(std::string_view text, const Font& font,
                               std::optional<double> wrapWidth) const = 0;
};

} // namespace velmora::ui
