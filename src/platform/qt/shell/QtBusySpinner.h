#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace velmora::qt {

// A small indeterminate spinner: an arc turning while it is shown.
class QtBusySpinner final : public QWidget {
public:
    explicit QtBusySpinner(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(side, side); }

    // The spinner's side in points.
    static constexpr int side = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int angle_ = 0; // in degrees
};

} // namespace velmora::qt
