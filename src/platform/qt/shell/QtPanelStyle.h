#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <string_view>

class QLabel;
class QWidget;

namespace velmora::qt {

// The few styles the shell's panels share: text sizes relative to the application's font, the
// secondary and signal colours, and labels made with them.
struct QtPanelStyle {
    QtPanelStyle() = delete;

    // Greyed text under a control.
    static QColor secondary() { return QColor(0x80, 0x80, 0x80); }
    // Something needs the user's attention.
    static QColor warning() { return QColor(0xFF, 0x95, 0x00); }
    // Something is ready.
    static QColor ready() { return QColor(0x34, 0xC7, 0x59); }

    // The localised text for `english`.
    static QString text(std::string_view english);

    static QFont captionFont();
    static QFont calloutFont();
    static QFont titleFont(); // larger and bold

    // A label showing `text` as plain text (never as markup), wrapping when `wraps`.
    static QLabel* label(const QString& text, QWidget* parent = nullptr, bool wraps = false);
    // Gives `label` the text colour `color`.
    static void setColor(QLabel& label, const QColor& color);
    // A wrapping caption in the secondary colour.
    static QLabel* caption(const QString& text, QWidget* parent = nullptr);
};

} // namespace velmora::qt
