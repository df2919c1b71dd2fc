/*
 * Runs a timer that steps the animator: a frame request starts it, and tick stops it once no more
 * frames are needed.
 */
#include "platform/qt/QtFrameDriver.h"

#include "platform/ui/Animator.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace velmora::qt {

QtFrameDriver::QtFrameDriver(ui::Animator& animator) : animator_(animator) {
    double rate = 60;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        rate = screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    }
    animator_.setFrameInterval(1.0 / rate);
    timer_.setTimerType(Qt::PreciseTimer);
    // At 60 Hz the timer rounds 16.67 ms to 17, while the animator is given exactly 1/60 s.
    timer_.setInterval(static_cast<int>(std::lround(1000.0 / rate)));
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    animator_.setFrameRequestHandler([this] {
        if (!timer_.isActive()) {
            timer_.start();
        }
    });
    if (animator_.needsFrames()) {
        timer_.start();
    }
}

QtFrameDriver::~QtFrameDriver() {
    // The handler captures this driver, which the animator outlives.
    animator_.setFrameRequestHandler({});
}

void QtFrameDriver::tick() {
    animator_.step();
    if (!animator_.needsFrames()) {
        timer_.stop();
    }
}

} // namespace velmora::qt
