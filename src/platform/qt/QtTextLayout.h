#pragma once

#include "platform/ui/TextStyle.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPaintDevice;

namespace velmora::qt {

// Breaks a text into the lines that are drawn, so that measuring and drawing agree.
class QtTextLayout {
public:
    struct Line {
        QString text;      // the characters shown on the line, an ellipsis included
        double top = 0;    // the line box's top, from the text's top
        double ascent = 0; // from the top of the line box to the baseline
        double width = 0;  // the advance of `text`
    };

    // Lays `text` out in `font` on `device`: one line (truncated at `width` when `truncation`
    // asks and a width is given), or, when `wrapWidth` is given, lines no wider than it. With
    // `maxHeight`, only the lines that fit are kept and the last one is truncated as asked.
    QtTextLayout(const QString& text, const QFont& font, QPaintDevice* device,
                 std::optional<double> wrapWidth, std::optional<double> maxHeight,
                 std::optional<double> truncationWidth, ui::TextTruncation truncation);

    const std::vector<Line>& lines() const { return lines_; }
    // The widest line and the height of all lines.
    QSizeF size() const { return size_; }

private:
    std::vector<Line> lines_;
    QSizeF size_;
};

} // namespace velmora::qt
