/*
 * Draws a toolkit window into a Qt raster window and passes Qt's input on to it. The key, wheel
 * and mouse handlers read the clock, translate the event and send whatever comes back. Mouse
 * events take one more step in deliverMouse, which works out click counts from the last left
 * press. Input-method events bypass translation and go straight to the active field editor. Loss
 * of focus, hiding and close requests are reported to the toolkit window.
 */
#include "platform/qt/QtHostWindow.h"

#include "base/Clock.h"
#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtEventTranslator.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::qt {
namespace {

// The furthest a press may lie from the previous one, on each axis separately and in Qt's window
// coordinates, and still continue a multiple click.
constexpr double kClickSlop = 4;

} // namespace

QtHostWindow::QtHostWindow(ui::Window& window, const base::UptimeClock& clock)
    : window_(window), clock_(clock) {}

// The new values show at the next paint event, which update() schedules; nothing is drawn during
// this call.
void QtHostWindow::setFade(QImage underlay, double contentAlpha) {
    underlay_ = std::move(underlay);
    contentAlpha_ = contentAlpha;
    update();
}

void QtHostWindow::paintSurface(QPainter& painter, LayerCompositor& compositor,
                                const ui::Window& window, const QImage& underlay,
                                double contentAlpha, QImage& buffer) {
    // Without a fade the window is painted directly, and the buffer is left untouched.
    if (underlay.isNull() && contentAlpha >= 1) {
        compositor.paintWindow(painter, window);
        return;
    }
    const base::Rect frame = window.frame();
    const QRectF area(0, 0, frame.width(), frame.height());
    painter.save();
    // Source mode replaces the target's pixels, alpha included, instead of blending with them.
    // Otherwise the previous frame would show through the partly transparent content laid on top.
    // The restore below brings normal blending back for that content.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (underlay.isNull()) {
        painter.fillRect(area, Qt::transparent);
    } else {
        painter.drawImage(area, underlay);
    }
    painter.restore();
    // Opaque content over an underlay needs no flattening, so the background and layers are drawn
    // straight onto it.
    if (contentAlpha >= 1) {
        painter.fillRect(area, toQColor(window.backgroundColor()));
        compositor.paint(painter, window.contentView()->layer());
        return;
    }
    // Flattened first, so overlapping layers fade as one picture.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    // Rounded up so that a fractional size is still covered: a width of 101 at ratio 1.5 is 151.5
    // and becomes 152 pixels. The minimum of 1 keeps an empty window from producing a null image
    // that cannot be painted on.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(area.width() * ratio))),
                       std::max(1, static_cast<int>(std::ceil(area.height() * ratio))));
    if (buffer.size() != pixels || buffer.devicePixelRatio() != ratio) {
        buffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        buffer.setDevicePixelRatio(ratio);
    }
    // A new QImage holds uninitialised pixels and a reused one holds the last frame, so both need
    // clearing.
    buffer.fill(Qt::transparent);
    {
        // The enclosing scope ends this painter before the buffer is drawn below.
        QPainter flat(&buffer);
        compositor.paintWindow(flat, window);
    }
    painter.save();
    painter.setOpacity(contentAlpha);
    painter.drawImage(area, buffer);
    painter.restore();
}

void QtHostWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, compositor_, window_, underlay_, contentAlpha_, fadeBuffer_);
}

void QtHostWindow::keyPressEvent(QKeyEvent* event) {
    const double now = clock_.now();
    // At most one of the two translators answers for a key, so a press never sends two events.
    if (auto flags = QtEventTranslator::flagsChangedEvent(*event, now)) {
        window_.sendEvent(*flags);
    } else if (auto key = QtEventTranslator::keyEvent(*event, now)) {
        window_.sendEvent(*key);
    }
}

void QtHostWindow::keyReleaseEvent(QKeyEvent* event) {
    const double now = clock_.now();
    if (auto flags = QtEventTranslator::flagsChangedEvent(*event, now)) {
        window_.sendEvent(*flags);
    } else if (auto key = QtEventTranslator::keyEvent(*event, now)) {
        window_.sendEvent(*key);
    }
}

bool QtHostWindow::event(QEvent* event) {
    // Input methods compose into the field editor of the focused text field.
    if (event->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (query->queries().testFlag(Qt::ImEnabled)) {
            // Only this query gets a value. Input methods are thus enabled exactly while a field
            // editor is active.
            query->setValue(Qt::ImEnabled, window_.activeFieldEditor() != nullptr);
        }
        query->accept();
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (ui::FieldEditor* editor = window_.activeFieldEditor()) {
            // One event can carry both finished text and the start of the next composition, so the
            // finished text goes in first.
            if (!input->commitString().isEmpty()) {
                editor->insertText(input->commitString().toStdString());
            }
            // An empty composition is passed on only if text is still marked, so that the editor
            // learns the composition was cancelled.
            if (!input->preeditString().isEmpty() || editor->hasMarkedText()) {
                editor->setMarkedText(input->preeditString().toStdString());
            }
        }
        input->accept();
        return true;
    }
    return QRasterWindow::event(event);
}

void QtHostWindow::wheelEvent(QWheelEvent* event) {
    window_.sendEvent(QtEventTranslator::scrollEvent(*event, clock_.now(), height()));
}

void QtHostWindow::mousePressEvent(QMouseEvent* event) {
    deliverMouse(event);
}
void QtHostWindow::mouseMoveEvent(QMouseEvent* event) {
    deliverMouse(event);
}
void QtHostWindow::mouseReleaseEvent(QMouseEvent* event) {
    deliverMouse(event);
}

void QtHostWindow::deliverMouse(QMouseEvent* event) {
    const double now = clock_.now();
    auto mouse = QtEventTranslator::mouseEvent(*event, now, height());
    if (!mouse) {
        return;
    }
    if (mouse->type == ui::MouseEvent::Type::leftMouseDown) {
        // Qt gives milliseconds; the clock values compared with it are in seconds.
        const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
        const QPointF delta = event->position() - lastPressPosition_;
        const bool repeated = lastPressTime_ >= 0 && now - lastPressTime_ <= interval &&
                              std::abs(delta.x()) <= kClickSlop &&
                              std::abs(delta.y()) <= kClickSlop;
        // Each press is compared with the one before it, not with the first of the series. With a
        // 400 ms interval, presses in one spot at 0, 0.3 and 0.6 s count 1, 2 and 3, and one at
        // 1.5 s starts again at 1. Right presses do not disturb the series.
        clickCount_ = repeated ? clickCount_ + 1 : 1;
        lastPressTime_ = now;
        lastPressPosition_ = event->position();
    }
    switch (mouse->type) {
    case ui::MouseEvent::Type::leftMouseDown:
    case ui::MouseEvent::Type::leftMouseUp:
        // A release that arrives before this window has seen a left press finds a count of 0 and
        // is reported as 1.
        mouse->clickCount = std::max(clickCount_, 1);
        break;
    case ui::MouseEvent::Type::leftMouseDragged:
        mouse->clickCount = 0; // a drag is not a click
        break;
    case ui::MouseEvent::Type::rightMouseDown:
    case ui::MouseEvent::Type::rightMouseUp:
        mouse->clickCount = 1;
        break;
    }
    window_.sendEvent(*mouse);
}

void QtHostWindow::focusOutEvent(QFocusEvent*) {
    window_.hostDidResignKey();
}

void QtHostWindow::hideEvent(QHideEvent*) {
    window_.hostDidOrderOut();
}

void QtHostWindow::closeEvent(QCloseEvent* event) {
    // Closing hides our windows; Qt would destroy the native window.
    event->ignore();
    window_.close();
}

} // namespace velmora::qt
