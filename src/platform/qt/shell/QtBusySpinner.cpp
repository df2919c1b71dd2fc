/*
 * Draws a three-quarter ring that turns 30 degrees every 50 ms, a full turn in 0.6 s. The timer
 * runs only between show and hide events, so a hidden spinner costs no wakeups.
 */
#include "platform/qt/shell/QtBusySpinner.h"

#include "platform/qt/shell/QtPanelStyle.h"

#include <QPainter>
#include <QTimerEvent>

namespace velmora::qt {

QtBusySpinner::QtBusySpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
}

void QtBusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QtPanelStyle::secondary(), 2, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // The 2-wide pen reaches 1 beyond the path, so 1.5 keeps the stroke inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Qt counts sixteenths of a degree, anticlockwise.
    painter.drawArc(ring, -angle_ * 16, 270 * 16);
}

void QtBusySpinner::showEvent(QShowEvent*) {
    timer_.start(50, this);
}

void QtBusySpinner::hideEvent(QHideEvent*) {
    timer_.stop();
}

void QtBusySpinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    angle_ = (angle_ + 30) % 360;
    update();
}

} // namespace velmora::qt
