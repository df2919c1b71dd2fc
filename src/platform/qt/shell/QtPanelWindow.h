#pragma once

#include "platform/qt/QtX11Desktop.h"
#include "shell/PanelWindow.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace velmora::qt {

// A shell panel as a Qt top-level window around its view: titled, with a close button, on every
// desktop, above ordinary windows at the launcher's level. Closing only hides it. The window is
// deleted after the panel, once Qt is back in its event loop, so a panel may be dropped from
// inside one of its own buttons. Main thread.
class QtPanelWindow final : public shell::PanelWindow {
public:
    // How the window follows its view.
    enum class Sizing {
        byController, // setContentSize() decides; the view fills the window
        toContent,    // the window always takes the view's size
    };

    // A hidden window titled `title`, named `identifier` for accessibility, taking `view`.
    QtPanelWindow(QWidget* view, const QString& title, const QString& identifier, Sizing sizing,
                  const QtX11Desktop& desktop);
    ~QtPanelWindow() override;
    QtPanelWindow(const QtPanelWindow&) = delete;
    QtPanelWindow& operator=(const QtPanelWindow&) = delete;

    // The top-level window.
    QWidget& window() const;

    bool isVisible() const override;
    bool isOnActiveSpace() const override;
    double alpha() const override;
    void setAlpha(double alpha) override;
    shell::PanelLevel level() const override { return level_; }
    void setLevel(shell::PanelLevel level) override;
    void setContentSize(double width, double height) override;
    void center() override;
    void bringToFront() override;
    void orderOut() override;
    void close() override;
    void setOnWillClose(std::function<void()> onWillClose) override;

private:
    class Frame;

    QtX11Desktop::Placement placement() const;

    QPointer<Frame> frame_;       // owned; deleted later
    const QtX11Desktop& desktop_; // outlives the panel
    shell::PanelLevel level_ = shell::PanelLevel::normal;
};

} // namespace velmora::qt
