#include "platform/qt/QtHostWindow.h"

#include "base/Clock.h"
#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtEventTranslator.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

namespace velmora::qt {
namespace {

constexpr double kClickSlop = 4;

} // namespace

QtHostWindow::QtHostWindow(ui::Window& window, const base::UptimeClock& clock)
    : window_(window), clock_(clock) {}

void QtHostWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    compositor_.paintWindow(painter, window_);
}

void QtHostWindow::keyPressEvent(QKeyEvent* event) {
    const double now = clock_.now();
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
            query->setValue(Qt::ImEnabled, window_.activeFieldEditor() != nullptr);
        }
        query->accept();
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (ui::FieldEditor* editor = window_.activeFieldEditor()) {
            if (!input->commitString().isEmpty()) {
                editor->insertText(input->commitString().toStdString());
            }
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
        const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
        const QPointF delta = event->position() - lastPressPosition_;
        const bool repeated = lastPressTime_ >= 0 && now - lastPressTime_ <= interval &&
                              std::abs(delta.x()) <= kClickSlop &&
                              std::abs(delta.y()) <= kClickSlop;
        clickCount_ = repeated ? clickCount_ + 1 : 1;
        lastPressTime_ = now;
        lastPressPosition_ = event->position();
    }
    switch (mouse->type) {
    case ui::MouseEvent::Type::leftMouseDown:
    case ui::MouseEvent::Type::leftMouseUp:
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
