#pragma once

#include <QObject>
#include <QTimer>

namespace velmora::ui {
class Animator;
}

namespace velmora::qt {

// Steps an animator once per display frame while it needs frames (running animations, display
// links or pending completions), and stops when nothing moves.
class QtFrameDriver final : public QObject {
public:
    // Drives `animator` at the primary screen's refresh rate.
    explicit QtFrameDriver(ui::Animator& animator);
    ~QtFrameDriver() override;

    QtFrameDriver(const QtFrameDriver&) = delete;
    QtFrameDriver& operator=(const QtFrameDriver&) = delete;

private:
    void tick();

    ui::Animator& animator_; // not owned; outlives the driver
    QTimer timer_;
};

} // namespace velmora::qt
