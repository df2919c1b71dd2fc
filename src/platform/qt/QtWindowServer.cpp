/*
 * Answers questions about the screens and the pointer by asking Qt afresh each time and converting
 * the result through QtScreenSpace, so no screen data is cached here. Changes flow the other way:
 * the constructor connects Qt's screen and application signals to the server's own notifications.
 * Each window is given a QtWindowHost, which the image and input helpers later get back from the
 * window.
 */
#include "platform/qt/QtWindowServer.h"

#include "platform/qt/QtFrameDriver.h"
#include "platform/qt/QtScreenSpace.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace velmora::qt {
namespace {

ui::Screen describe(const QScreen& screen, const QtScreenSpace& space) {
    ui::Screen result;
    result.frame = space.fromQt(QRectF(screen.geometry()));
    result.visibleFrame = space.fromQt(QRectF(screen.availableGeometry()));
    result.backingScaleFactor = screen.devicePixelRatio();
    result.id = screen.name().toStdString();
    // A screen without a name is identified by its geometry, such as "0,0 1920x1080", so its id
    // changes when it is moved or resized.
    if (result.id.empty()) {
        const QRect g = screen.geometry();
        result.id = std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
                    std::to_string(g.width()) + "x" + std::to_string(g.height());
    }
    return result;
}

const QtWindowHost& qtHost(const ui::Window& window) {
    // The reference cast throws std::bad_cast when the window's host is of another class.
    return dynamic_cast<const QtWindowHost&>(window.host());
}

} // namespace

QtWindowServer::QtWindowServer(const base::UptimeClock& clock, ui::Animator* animator)
    : clock_(clock) {
    // The frame driver exists only if an animator was passed or is current at construction; one
    // that becomes current later is not picked up.
    if (animator == nullptr) {
        animator = ui::Animator::current();
    }
    if (animator != nullptr) {
        frameDriver_ = std::make_unique<QtFrameDriver>(*animator);
    }
    // Any change of the screens, their frames, work areas or scale is one change of parameters.
    auto* application = qGuiApp;
    if (application == nullptr) {
        return;
    }
    // The connections below use signalContext_ as their context, so Qt drops them when it is
    // destroyed, which, as the last member, happens before the other members go.
    auto told = [this] { onScreenParametersChanged(); };
    auto watch = [this, told](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &signalContext_, told);
        QObject::connect(screen, &QScreen::availableGeometryChanged, &signalContext_, told);
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &signalContext_, told);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    QObject::connect(application, &QGuiApplication::screenAdded, &signalContext_,
                     [watch, told](QScreen* screen) {
                         // A new screen is watched before it is reported, so its later changes are
                         // heard as well.
                         watch(screen);
                         told();
                     });
    QObject::connect(application, &QGuiApplication::screenRemoved, &signalContext_, told);
    QObject::connect(application, &QGuiApplication::primaryScreenChanged, &signalContext_, told);
    QObject::connect(application, &QGuiApplication::applicationStateChanged, &signalContext_,
                     [this, wasActive = QGuiApplication::applicationState() ==
                                        Qt::ApplicationActive](Qt::ApplicationState state) mutable {
                         const bool isActive = state == Qt::ApplicationActive;
                         // Only the step out of the active state counts: active to inactive is
                         // reported, inactive to hidden is not.
                         if (wasActive && !isActive) {
                             onApplicationResignedActive();
                         }
                         wasActive = isActive;
                     });
}

QtWindowServer::~QtWindowServer() = default;

std::vector<ui::Screen> QtWindowServer::screens() const {
    const QtScreenSpace space = QtScreenSpace::current();
    QList<QScreen*> list = QGuiApplication::screens();
    // The primary screen first, the others in Qt's order.
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With screens B, A, C and A as the primary, the result is A, B, C.
    std::stable_partition(list.begin(), list.end(),
                          [primary](const QScreen* screen) { return screen == primary; });
    std::vector<ui::Screen> result;
    for (const QScreen* screen : list) {
        result.push_back(describe(*screen, space));
    }
    return result;
}

std::optional<ui::Screen> QtWindowServer::mainScreen() const {
    const QScreen* screen = nullptr;
    // The focused window's screen comes first, then the primary screen; the result is empty only
    // when Qt has neither.
    if (const QWindow* focus = QGuiApplication::focusWindow()) {
        screen = focus->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return std::nullopt;
    }
    return describe(*screen, QtScreenSpace::current());
}

base::Point QtWindowServer::mouseLocation() const {
    return QtScreenSpace::current().fromQt(QPointF(QCursor::pos()));
}

std::unique_ptr<ui::WindowHost> QtWindowServer::makeWindowHost(ui::Window& window) {
    return std::make_unique<QtWindowHost>(window, clock_, desktop_);
}

void QtWindowServer::activateApplication() {
    // X11 has no application activation of its own: the key window's activation request, made
    // when it is ordered front, brings the application forward.
}

QImage QtWindowServer::renderToImage(const ui::Window& window, double scale) {
    return qtHost(window).renderToImage(scale);
}

QWindow& QtWindowServer::qtWindow(const ui::Window& window) {
    return qtHost(window).qtWindow();
}

} // namespace velmora::qt
