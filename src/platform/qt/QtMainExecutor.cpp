/*
 * Work from any thread reaches the loop through post, which queues it as an event for receiver_;
 * that object's thread is the one isCurrent compares with. A delayed call takes the same path
 * first and starts its timer once it is on the loop.
 */
#include "platform/qt/QtMainExecutor.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

namespace velmora::qt {
namespace {

// Qt's timers take whole milliseconds in an int; longer delays are clamped.
int delayMilliseconds(double seconds) {
    // Zero, negative and NaN delays all run as soon as the loop gets to them.
    if (!(seconds > 0)) {
        return 0;
    }
    // Rounded up so that a timer is not set short: 0.0015 seconds becomes 2 milliseconds.
    const double milliseconds = std::ceil(seconds * 1000);
    constexpr double longest = std::numeric_limits<int>::max();
    return milliseconds >= longest ? std::numeric_limits<int>::max()
                                   : static_cast<int>(milliseconds);
}

} // namespace

QtMainExecutor::QtMainExecutor() : receiver_(std::make_unique<QObject>()) {}

QtMainExecutor::~QtMainExecutor() = default;

void QtMainExecutor::post(std::function<void()> work) {
    QMetaObject::invokeMethod(
        receiver_.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

bool QtMainExecutor::isCurrent() const {
    return QThread::currentThread() == receiver_->thread();
}

base::TimerHandle QtMainExecutor::schedule(double delaySeconds, std::function<void()> work) {
    base::TimerHandle handle = base::TimerHandle::makePending();
    const int milliseconds = delayMilliseconds(delaySeconds);
    QObject* receiver = receiver_.get();
    // The timer is made on the loop's thread, whichever thread schedules.
    post([receiver, milliseconds, handle, work = std::move(work)]() mutable {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, receiver,
                           [handle, work = std::move(work)] {
                               // Asked when the timer fires, so a cancellation made during the
                               // wait still stops the work.
                               if (handle.tryStart()) {
                                   work();
                               }
                           });
    });
    return handle;
}

} // namespace velmora::qt
