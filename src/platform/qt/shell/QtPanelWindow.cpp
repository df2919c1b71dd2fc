/*
 * Wraps a view in a top-level frame and carries out the panel's operations on it. The frame is
 * made once and reused: closing or ordering out hides it, and bringToFront() maps it again. The
 * level is kept in level_, from which both the frame's stay-on-top flag and the placement given to
 * the desktop are derived; bringToFront() brings the two into line before the frame is mapped.
 */
#include "platform/qt/shell/QtPanelWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace velmora::qt {

// The top-level widget: its close button, or close(), hides it and tells the panel.
class QtPanelWindow::Frame final : public QWidget {
public:
    Frame() : QWidget(nullptr, windowFlagsFor(false)) {}

    // CustomizeWindowHint turns off the default decorations, so only the title and the close
    // button are asked for.
    static Qt::WindowFlags windowFlagsFor(bool above) {
        Qt::WindowFlags flags =
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (above) {
            flags |= Qt::WindowStaysOnTopHint;
        }
        return flags;
    }

    std::function<void()> onWillClose = nullptr;

protected:
    // Qt hides the frame after this returns, so the handler runs while the frame is still visible.
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        // The handler may drop the panel, and with it this handler.
        const std::function<void()> handler = onWillClose;
        if (handler) {
            handler();
        }
    }
};

QtPanelWindow::QtPanelWindow(QWidget* view, const QString& title, const QString& identifier,
                             Sizing sizing, const QtX11Desktop& desktop)
    : frame_(new Frame), desktop_(desktop) {
    frame_->setWindowTitle(title);
    frame_->setObjectName(identifier);
    frame_->setAccessibleName(title);
    // The frame must survive being closed, because the other methods use frame_ without a check.
    frame_->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    // The layout then fixes the frame at the view's size hint, and setContentSize() cannot change
    // it.
    if (sizing == Sizing::toContent) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
}

// The frame lives on until the event loop deletes it, so the handler is cleared first: nothing may
// call back to the panel's owner after this. The deletion is deferred because one of the frame's
// own event handlers may be on the stack.
QtPanelWindow::~QtPanelWindow() {
    if (frame_) {
        frame_->onWillClose = nullptr;
        frame_->hide();
        frame_->deleteLater();
    }
}

QWidget& QtPanelWindow::window() const {
    return *frame_;
}

bool QtPanelWindow::isVisible() const {
    return frame_->isVisible();
}

// The native handle is null until the window has first been created, which counts as not being on
// the active desktop.
bool QtPanelWindow::isOnActiveSpace() const {
    const QWindow* handle = frame_->windowHandle();
    return frame_->isVisible() && handle != nullptr && desktop_.isOnCurrentDesktop(*handle);
}

double QtPanelWindow::alpha() const {
    return frame_->windowOpacity();
}

void QtPanelWindow::setAlpha(double alpha) {
    frame_->setWindowOpacity(alpha);
}

QtX11Desktop::Placement QtPanelWindow::placement() const {
    QtX11Desktop::Placement placement;
    placement.allDesktops = true;
    placement.above = level_ == shell::PanelLevel::aboveLauncher;
    return placement;
}

void QtPanelWindow::setLevel(shell::PanelLevel level) {
    if (level == level_) {
        return;
    }
    level_ = level;
    const bool above = level_ == shell::PanelLevel::aboveLauncher;
    if (frame_->isVisible() && desktop_.isAvailable() && frame_->windowHandle() != nullptr) {
        // Asked of the window manager, so the mapped window does not blink; the flag follows
        // for the next time it is mapped.
        desktop_.changeMapped(*frame_->windowHandle(), placement());
        return;
    }
    // Read before the flag changes, because the change itself hides the frame.
    const bool visible = frame_->isVisible();
    frame_->setWindowFlag(Qt::WindowStaysOnTopHint, above);
    if (visible) {
        frame_->show(); // changing the flags of a shown widget hides it
    }
}

// Fractions are cut off: a width of 520.9 becomes 520.
void QtPanelWindow::setContentSize(double width, double height) {
    frame_->resize(static_cast<int>(width), static_cast<int>(height));
}

void QtPanelWindow::center() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame geometry includes the title bar and borders, and move() places that outer corner
    // too. With 1920 by 1040 available at the origin, a frame of 400 by 300 goes to (760, 370).
    QRect frame = frame_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    frame_->move(frame.topLeft());
}

void QtPanelWindow::bringToFront() {
    if (!frame_->isVisible()) {
        const bool above = level_ == shell::PanelLevel::aboveLauncher;
        // setLevel() may have left the flag behind while the window was mapped. It is set before
        // winId() below, as changing flags can replace the native window and lose hints already
        // written to it.
        if (frame_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != above) {
            frame_->setWindowFlag(Qt::WindowStaysOnTopHint, above);
        }
        frame_->winId(); // the native window, for the hints written before it is mapped
        if (QWindow* handle = frame_->windowHandle()) {
            desktop_.prepareToMap(*handle, placement());
        }
    }
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
}

// Hiding sends no close event, so unlike close() this does not call the will-close handler.
void QtPanelWindow::orderOut() {
    frame_->hide();
}

void QtPanelWindow::close() {
    // Closing a hidden panel does nothing, so the handler is not called for it.
    if (frame_->isVisible()) {
        frame_->close();
    }
}

void QtPanelWindow::setOnWillClose(std::function<void()> onWillClose) {
    frame_->onWillClose = std::move(onWillClose);
}

} // namespace velmora::qt
