/*
 * Carries the state of one ui::Window over to its QtHostWindow and to X11. Showing ties the parts
 * together: a hidden window gets its flags, then its fade, then its X11 properties, and only then
 * is shown. The choice stored in composited_ at that point decides where later alpha changes go,
 * to the window's opacity or to the fade. Rendering to an image uses the underlay and content
 * alpha that the Qt window holds at that moment.
 */
#include "platform/qt/QtWindowHost.h"

#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtHostWindow.h"
#include "platform/qt/QtMenus.h"
#include "platform/qt/QtScreenSpace.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace velmora::qt {
namespace {

constexpr int kDotsPerMeterAt96Dpi = 3780;

bool has(unsigned style, ui::Window::Style bit) {
    return (style & static_cast<unsigned>(bit)) != 0;
}

} // namespace

QtWindowHost::QtWindowHost(ui::Window& window, const base::UptimeClock& clock,
                           const QtDesktop& desktop)
    : window_(window), desktop_(desktop), qtWindow_(std::make_unique<QtHostWindow>(window, clock)) {
    applyFlags();
}

QtWindowHost::~QtWindowHost() = default;

void QtWindowHost::applyFlags() {
    const unsigned style = window_.style();
    Qt::WindowFlags flags = window_.isPanel() ? Qt::Tool : Qt::Window;
    if (has(style, ui::Window::Style::titled)) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (has(style, ui::Window::Style::closable)) {
            flags |= Qt::WindowCloseButtonHint;
        }
        if (has(style, ui::Window::Style::miniaturizable)) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    // A panel that takes the keyboard must take the focus, which on X11 is activation.
    if (has(style, ui::Window::Style::nonactivatingPanel) && !window_.canBecomeKeyWindow()) {
        flags |= Qt::WindowDoesNotAcceptFocus;
    }
    if (window_.level() != ui::Window::Level::normal) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    // Read before the flags change: a window that was showing is shown again with its new flags,
    // and a hidden one stays hidden.
    const bool visible = qtWindow_->isVisible();
    qtWindow_->setFlags(flags);
    if (visible) {
        qtWindow_->show();
    }
}

void QtWindowHost::setFrame(base::Rect frame) {
    const QRectF geometry = QtScreenSpace::current().toQt(frame);
    // Position and size are rounded separately, and a size never falls below 1: a height of 0.3
    // rounds to 0 and becomes 1.
    const QRect rounded(static_cast<int>(std::lround(geometry.x())),
                        static_cast<int>(std::lround(geometry.y())),
                        std::max(1, static_cast<int>(std::lround(geometry.width()))),
                        std::max(1, static_cast<int>(std::lround(geometry.height()))));
    // Equal minimum and maximum sizes pin a window the user may not resize. They are set before
    // the geometry, so the limits of the former size cannot hold the new one back.
    if (!has(window_.style(), ui::Window::Style::resizable)) {
        qtWindow_->setMinimumSize(rounded.size());
        qtWindow_->setMaximumSize(rounded.size());
    }
    qtWindow_->setGeometry(rounded);
    qtWindow_->requestUpdate();
}

void QtWindowHost::setTitle(const std::string& title) {
    qtWindow_->setTitle(toQString(title));
}

void QtWindowHost::setLevel(int) {
    // The argument goes unused: applyFlags reads window_.level(), so the window must hold its new
    // level before this call.
    applyFlags();
}

void QtWindowHost::setAlpha(double alpha) {
    alpha_ = alpha;
    applyAlpha();
}

void QtWindowHost::applyAlpha() {
    if (composited_) {
        qtWindow_->setOpacity(alpha_);
        return;
    }
    // Without a compositing manager the opacity stays at 1 and the alpha goes to the fade, over
    // the underlay already held.
    qtWindow_->setOpacity(1);
    qtWindow_->setFade(qtWindow_->underlay(), alpha_);
}

void QtWindowHost::prepareFade() {
    composited_ = desktop_.hasCompositingManager();
    QImage underlay;
    // The screen is grabbed only when something beneath could show through; an opaque window at
    // alpha 1 gets a null image.
    if (!composited_ && (!window_.isOpaque() || alpha_ < 1)) {
        underlay = desktop_.grabScreen(QtScreenSpace::current().toQt(window_.frame()).toRect());
    }
    qtWindow_->setFade(std::move(underlay), composited_ ? 1 : alpha_);
    applyAlpha();
}

QtX11Desktop::Placement QtWindowHost::placement() const {
    QtX11Desktop::Placement placement;
    placement.allDesktops = (collectionBehavior_ & ui::Window::canJoinAllSpaces) != 0;
    placement.skipTaskbar = window_.isPanel();
    placement.above = window_.level() != ui::Window::Level::normal;
    return placement;
}

void QtWindowHost::setCollectionBehavior(std::uint64_t behavior) {
    collectionBehavior_ = behavior;
    if (qtWindow_->isVisible()) {
        desktop_.x11().changeMapped(*qtWindow_, placement());
    }
}

bool QtWindowHost::isOnActiveSpace() const {
    return desktop_.x11().isOnCurrentDesktop(*qtWindow_);
}

void QtWindowHost::setOpaque(bool opaque) {
    // Qt applies the requested format when it creates the native window, so this has to run before
    // the first showing.
    QSurfaceFormat format = qtWindow_->format();
    format.setAlphaBufferSize(opaque ? 0 : 8);
    qtWindow_->setFormat(format);
}

void QtWindowHost::orderFront(bool makeKey) {
    qtWindow_->setObjectName(toQString(window_.accessibilityIdentifier()));
    if (!qtWindow_->isVisible()) {
        // A window already on screen skips these steps; a grab made then would contain the window
        // itself.
        applyFlags();
        prepareFade();
        desktop_.x11().prepareToMap(*qtWindow_, placement());
    }
    qtWindow_->show();
    qtWindow_->raise();
    if (makeKey) {
        qtWindow_->requestActivate();
    }
    qtWindow_->requestUpdate();
}

void QtWindowHost::orderOut() {
    qtWindow_->hide();
}

void QtWindowHost::setNeedsDisplay() {
    if (qtWindow_->isVisible()) {
        qtWindow_->update();
    }
}

void QtWindowHost::popUpMenu(const ui::Menu& menu, base::Point locationInWindow) {
    // Pop-up menus are widgets: a GUI-only application has none to show.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    QMenu* popup = QtMenus::make(menu); // deletes itself when it closes
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The location counts from the frame's lower left corner: with a frame at (100, 200), the
    // point (30, 40) becomes (130, 240) before it is turned into Qt's space.
    const base::Rect frame = window_.frame();
    const QPointF global = QtScreenSpace::current().toQt(
        base::Point{frame.minX() + locationInWindow.x, frame.minY() + locationInWindow.y});
    popup->popup(global.toPoint());
}

QWindow& QtWindowHost::qtWindow() const {
    return *qtWindow_;
}

QImage QtWindowHost::renderToImage(double scale) const {
    const base::Rect frame = window_.frame();
    // Rounding up keeps a partial pixel at the edge: 33.5 points at scale 1.5 are 50.25 pixels, so
    // 51.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(frame.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(frame.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    // With the ratio set, the painter works in points while the image holds device pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LayerCompositor compositor;
    QImage buffer;
    QtHostWindow::paintSurface(painter, compositor, window_, qtWindow_->underlay(),
                               qtWindow_->contentAlpha(), buffer);
    return image;
}

} // namespace velmora::qt
