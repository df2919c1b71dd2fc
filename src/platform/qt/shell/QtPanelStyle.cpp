/*
 * Makes fonts, colours and labels anew on each call and keeps no state, so a label already made
 * keeps its font when the application's font changes later.
 */
#include "platform/qt/shell/QtPanelStyle.h"

#include "base/Localized.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace velmora::qt {
namespace {

// The size is a multiple of the application font's point size: from 10 points, a caption gets 8.5,
// a callout 9.5 and a title 13.5.
QFont scaled(double factor, bool bold = false) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

} // namespace

QString QtPanelStyle::text(std::string_view english) {
    return QString::fromStdString(base::localized(english));
}

QFont QtPanelStyle::captionFont() {
    return scaled(0.85);
}

QFont QtPanelStyle::calloutFont() {
    return scaled(0.95);
}

QFont QtPanelStyle::titleFont() {
    return scaled(1.35, true);
}

QLabel* QtPanelStyle::label(const QString& text, QWidget* parent, bool wraps) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    return label;
}

// Starts from the label's own palette so that its other colour roles stay as they are; QLabel
// draws plain text in the WindowText role.
void QtPanelStyle::setColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

QLabel* QtPanelStyle::caption(const QString& text, QWidget* parent) {
    QLabel* caption = label(text, parent, true);
    caption->setFont(captionFont());
    setColor(*caption, secondary());
    return caption;
}

} // namespace velmora::qt
