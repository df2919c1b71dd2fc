/*
 * The constructor does the whole layout and leaves the result in lines_ and size_. Without a wrap
 * width the text becomes a single line; with one, QTextLayout finds the breaks, the height limit
 * decides how many lines stay, and the last of them may be elided. Widths are measured on the text
 * as finally shown.
 */
#include "platform/qt/QtTextLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace velmora::qt {
namespace {

Qt::TextElideMode elideMode(ui::TextTruncation truncation) {
    switch (truncation) {
    case ui::TextTruncation::none:
        return Qt::ElideNone;
    case ui::TextTruncation::start:
        return Qt::ElideLeft;
    case ui::TextTruncation::middle:
        return Qt::ElideMiddle;
    case ui::TextTruncation::end:
        return Qt::ElideRight;
    }
    return Qt::ElideNone;
}

} // namespace

QtTextLayout::QtTextLayout(const QString& text, const QFont& font, QPaintDevice* device,
                           std::optional<double> wrapWidth, std::optional<double> maxHeight,
                           std::optional<double> truncationWidth, ui::TextTruncation truncation) {
    // Uses the same device as the QTextLayout below, so both measure at one resolution.
    const QFontMetricsF metrics(font, device);
    const double lineHeight = metrics.height();
    const double ascent = metrics.ascent();
    auto shown = [&](const QString& line, bool lastShown) {
        if (lastShown && truncation != ui::TextTruncation::none && truncationWidth) {
            return metrics.elidedText(line, elideMode(truncation), *truncationWidth);
        }
        return line;
    };

    if (!wrapWidth) {
        QString line = text;
        line.replace(QChar::LineFeed, QChar::Space);
        line = shown(line, true);
        const double width = metrics.horizontalAdvance(line);
        lines_.push_back(Line{line, 0, ascent, width});
        size_ = QSizeF(width, lineHeight);
        return;
    }

    // QTextLayout breaks lines only at line separators, not at line feeds.
    QString source = text;
    source.replace(QChar::LineFeed, QChar::LineSeparator);
    QTextLayout layout(source, font, device);
    QTextOption option;
    // Breaks inside a word only when the word does not fit on a line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    struct Range {
        int start = 0;
        int length = 0;
    };
    std::vector<Range> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width is what decides where the line ends, so the range is read afterwards.
        // At least 1 is used, for zero or negative widths.
        line.setLineWidth(std::max(*wrapWidth, 1.0));
        ranges.push_back(Range{line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // Keeps one empty range, so that empty text counts as a line.
    if (ranges.empty()) {
        ranges.push_back(Range{});
    }

    std::size_t count = ranges.size();
    if (maxHeight) {
        // Only whole lines count: 40 over a line height of 15 keeps 2, and less than 15 keeps
        // none. A negative height becomes 0 before the cast to an unsigned type.
        const auto fitting = static_cast<std::size_t>(std::max(0.0, *maxHeight / lineHeight));
        count = std::min(count, fitting);
    }
    double widest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const bool cut =
            i + 1 == count && count < ranges.size() && truncation != ui::TextTruncation::none;
        // A cut last line carries the rest of the text, so the ellipsis says that more follows.
        QString line =
            cut ? source.mid(ranges[i].start) : source.mid(ranges[i].start, ranges[i].length);
        if (cut) {
            // The remainder may span several paragraphs and is shown on one line.
            line.replace(QChar::LineSeparator, QChar::Space);
        }
        // A line's range can include the separator that ended it, which should not be drawn or
        // measured.
        while (line.endsWith(QChar::LineSeparator)) {
            line.chop(1);
        }
        line = shown(line, cut);
        const double width = metrics.horizontalAdvance(line);
        widest = std::max(widest, width);
        // Lines stack at whole multiples of the line height, so with 15 the third one starts at
        // 30.
        lines_.push_back(Line{line, static_cast<double>(i) * lineHeight, ascent, width});
    }
    size_ = QSizeF(widest, static_cast<double>(count) * lineHeight);
}

} // namespace velmora::qt
