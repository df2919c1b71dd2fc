/*
 * Shows the launch failure notice in a Qt window and checks its window properties, its drawn
 * pixels and the ways to dismiss it. Positions come from the laid-out views, found by
 * accessibility role, and are used both to count ink in the rendered image and to aim mouse
 * events. Keys and clicks are sent straight to the QWindow, so they pass through the server's
 * event handling before they reach the panel.
 */
#include "features/launching/LaunchFailureNoticePanel.h"

#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

using core::LauncherError;
using testing::inkPixels;

class LaunchFailureNoticeRenderingTest : public ::testing::Test {
protected:
    // The first match is taken, so the role has to occur in the panel, and the lookup is made anew
    // on each call.
    ui::View& viewWithRole(ui::AccessibilityRole role) {
        return *notice.panel().contentView()->findAccessibilityRole(role).at(0);
    }
    QRectF rectOf(ui::AccessibilityRole role) {
        // The content view is flipped, so its frames are already in the image's top-down space.
        const base::Rect frame = viewWithRole(role).frame();
        return QRectF(frame.minX(), frame.minY(), frame.width(), frame.height());
    }
    QWindow& qtWindow() { return QtWindowServer::qtWindow(notice.panel()); }
    // sendEvent returns only after the event was handled, so a test can check the outcome at once
    // without running an event loop.
    void press(int qtKey, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&qtWindow(), &event);
    }

    // The order matters: the server uses the clock and the notice uses the server, so they are
    // built in this order and destroyed in reverse.
    testing::FixedClock clock;
    QtWindowServer server{clock};
    launching::LaunchFailureNoticePanel notice{server};
};

TEST_F(LaunchFailureNoticeRenderingTest, ShowsItsTitleAndMessageInARealWindow) {
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("Exec format error"));
    EXPECT_TRUE(qtWindow().isVisible());
    EXPECT_EQ(qtWindow().title().toStdString(), "Couldn\u2019t open \u201cNotes\u201d");
    EXPECT_EQ(qtWindow().objectName().toStdString(), "palisor.launchFailureNotice");
    EXPECT_TRUE(qtWindow().flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(qtWindow().width(), 420);

    const QImage image = QtWindowServer::renderToImage(notice.panel());
    const QColor background = QColor::fromRgbF(0.93f, 0.93f, 0.93f);
    const QRectF message = rectOf(ui::AccessibilityRole::staticText);
    const QRectF button = rectOf(ui::AccessibilityRole::button);
    // Three lines: the user message, a blank line and the reason.
    EXPECT_GE(message.height(), 3 * 13);
    // Ink counts vary with the font, so the limits only tell drawn text from an empty area.
    EXPECT_GT(inkPixels(image, message, background), 100);
    EXPECT_GT(inkPixels(image, button, background), 10);
    // Nothing is drawn between the message and the button, nor in the left margin.
    EXPECT_EQ(inkPixels(image,
                        QRectF(0, message.bottom() + 1, 300, button.top() - message.bottom() - 2),
                        background),
              0);
    EXPECT_EQ(inkPixels(image, QRectF(0, 0, 20, image.height()), background), 0);
}

TEST_F(LaunchFailureNoticeRenderingTest, QtEscapeReturnAndAClickOnOkCloseIt) {
    // The lambdas capture by reference and run after the notice is shown, so the button's centre
    // is that of the current layout.
    const std::vector<std::function<void()>> closers{
        [&] { press(Qt::Key_Escape, "\x1b"); },
        [&] { press(Qt::Key_Return, "\r"); },
        [&] {
            const QPointF centre = rectOf(ui::AccessibilityRole::button).center();
            QMouseEvent down(QEvent::MouseButtonPress, centre, centre, Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            // Qt's last button argument is the state after the event, hence none held on release
            // although the left button caused it.
            QMouseEvent up(QEvent::MouseButtonRelease, centre, centre, Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QCoreApplication::sendEvent(&qtWindow(), &down);
            QCoreApplication::sendEvent(&qtWindow(), &up);
        },
    };
    // One notice serves all rounds, which also shows that it can be opened again after each way of
    // closing.
    for (std::size_t i = 0; i < closers.size(); ++i) {
        notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("x"));
        // Stops the test here, since closing a window that never opened would prove nothing.
        ASSERT_TRUE(qtWindow().isVisible());
        closers[i]();
        EXPECT_FALSE(notice.panel().isVisible()) << i;
        EXPECT_FALSE(qtWindow().isVisible()) << i;
    }
    // A right click on OK does nothing.
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("x"));
    // The point is the one that closed the notice above, so the mouse button is the only
    // difference.
    const QPointF centre = rectOf(ui::AccessibilityRole::button).center();
    QMouseEvent down(QEvent::MouseButtonPress, centre, centre, Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, centre, Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&qtWindow(), &down);
    QCoreApplication::sendEvent(&qtWindow(), &up);
    EXPECT_TRUE(notice.panel().isVisible());
}

} // namespace
} // namespace velmora::qt
