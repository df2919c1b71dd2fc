#pragma once

#include "platform/ui/TextMeasuring.h"

#include <QImage>

namespace velmora::qt {

// Measures text with the same line breaking the compositor draws with (QtTextLayout), on a
// reference device of 96 dots per inch.
class QtTextMeasurer final : public ui::TextMeasuring {
public:
    QtTextMeasurer();

    base::Size measure(std::string_view text, const ui::Font& font,
                       std::optional<double> wrapWidth) const override;

private:
    mutable QImage reference_; // the device the metrics are taken on
};

} // namespace velmora::qt
