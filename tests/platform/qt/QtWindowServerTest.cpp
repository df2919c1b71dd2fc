/*
 * Drives ui windows, panels and animations through QtWindowServer and looks at the Qt windows,
 * events and images that result. Most tests use a clock they set themselves, so timestamps are
 * exact; the animation test uses the live clock because real frames must arrive. Whether a
 * compositing manager is present is forced where it matters, since it decides how a window's alpha
 * is shown. Positions are worked out from the primary screen's height, as the ui side measures y
 * from the bottom and Qt from the top.
 */
#include "platform/qt/QtWindowServer.h"

#include "platform/qt/QtTesting.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

using base::Rect;

TEST(QtFrameDriverTest, FramesStepTheAnimatorUntilNothingMoves) {
    // Shared by the animator and the server, and declared first so that it outlives both.
    base::LiveUptimeClock clock;
    ui::Animator animator(clock);
    QtWindowServer server(clock);
    int frames = 0;
    ui::DisplayLink link([&](ui::DisplayLink&) { ++frames; });
    link.start();
    auto layer = ui::Layer::make();
    ui::BasicAnimation fade("opacity");
    fade.setFromValue(0.0);
    fade.setDuration(0.05);
    bool finished = false;
    fade.setCompletion([&](bool done) { finished = done; });
    layer->addAnimation(fade, "fade");
    // Bounded: the live timer delivers frames within a few display intervals.
    QElapsedTimer waited;
    waited.start();
    // Waits for both the fade, 0.05 seconds long, and three display link callbacks. Either may
    // come first, so the loop goes on until neither is missing or five seconds have passed.
    while ((!finished || frames < 3) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(frames, 3);
    link.stop();
    // Gives the loop another turn after the link stops, then checks that the finished fade leaves
    // the animator with no need for frames.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(animator.needsFrames());
}

// Stores a copy of every key event that reaches it, so the test can inspect them after delivery.
// It has to accept first responder status for makeFirstResponder to direct keys to it.
class KeyRecorder final : public ui::View {
public:
    using ui::View::View;
    bool acceptsFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyEvent& event) override {
        received.push_back(event);
        return true;
    }
    std::vector<ui::KeyEvent> received;
};

TEST(QtWindowServerTest, ScreensAndThePointerAreInTheBottomLeftSpace) {
    testing::FixedClock clock;
    QtWindowServer server(clock);
    const auto screens = server.screens();
    ASSERT_FALSE(screens.empty());
    const QRect qtGeometry = QGuiApplication::primaryScreen()->geometry();
    // The primary screen defines the shared space, so its frame starts at 0, 0 whatever its size.
    EXPECT_EQ(screens[0].frame, Rect::make(0, 0, qtGeometry.width(), qtGeometry.height()));
    EXPECT_TRUE(screens[0].frame.contains(screens[0].visibleFrame.origin) ||
                screens[0].visibleFrame.isEmpty());
    EXPECT_FALSE(screens[0].id.empty());
    EXPECT_EQ(server.mainScreen()->id, screens[0].id);

    QCursor::setPos(100, 40);
    // The position is compared only if the platform really moved the pointer. Qt's y 40 then reads
    // as the screen's height minus 40.
    if (QCursor::pos() == QPoint(100, 40)) {
        EXPECT_EQ(server.mouseLocation(), (base::Point{100, qtGeometry.height() - 40.0}));
    }
}

TEST(QtWindowServerTest, WindowsArePlacedInQtSpaceAndKeysAreStampedOnReceipt) {
    testing::FixedClock clock;
    QtWindowServer server(clock);
    // With compositing on, the window's alpha can be handed to Qt as window opacity, which is
    // checked near the end.
    server.desktop().setCompositingManagerForTesting(true);
    const double height = QGuiApplication::primaryScreen()->geometry().height();
    ui::Window window(server, Rect::make(100, height - 300, 200, 100), 0);
    auto recorder = std::make_shared<KeyRecorder>(Rect::make(0, 0, 200, 100));
    window.contentView()->addSubview(recorder);
    window.makeFirstResponder(recorder.get());
    window.makeKeyAndOrderFront();

    QWindow& qt = QtWindowServer::qtWindow(window);
    // The system's y of the bottom edge, height - 300, puts Qt's top edge at 200.
    EXPECT_EQ(qt.geometry(), QRect(100, 200, 200, 100));
    EXPECT_TRUE(qt.flags().testFlag(Qt::FramelessWindowHint));

    // Set after the window is shown and just before the key is sent, so a stamp of 12.5 can only
    // come from reading the clock on receipt.
    clock.time = 12.5;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QCoreApplication::sendEvent(&qt, &event);
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0].timestamp, 12.5);
    EXPECT_EQ(recorder->received[0].keyCode, ui::keyCode::escape);

    window.setAlphaValue(0.5);
    EXPECT_DOUBLE_EQ(qt.opacity(), 0.5);
    window.orderOut();
    EXPECT_FALSE(qt.isVisible());
}

// Without compositing a translucent window cannot blend with what lies behind it, so the server
// takes a picture of the desktop under the window and mixes the content with that.
TEST(QtWindowServerTest, WithoutACompositingManagerTheFadeIsDrawnOverAGrabOfTheDesktop) {
    testing::FixedClock clock;
    QtWindowServer server(clock);
    server.desktop().setCompositingManagerForTesting(false);
    std::vector<QRect> grabbed;
    // Stands in for the real screen with solid blue and records each rectangle asked for, which
    // gives both a known backdrop and a count of the grabs.
    server.desktop().setScreenGrabberForTesting([&](const QRect& geometry) {
        grabbed.push_back(geometry);
        QImage desktop(geometry.size(), QImage::Format_ARGB32_Premultiplied);
        desktop.fill(QColor(0, 0, 255));
        return desktop;
    });
    const double height = QGuiApplication::primaryScreen()->geometry().height();
    // The top edge is at height - 110 + 100 = height - 10 from the bottom, which is y 10 in Qt's
    // space, the rectangle the grabber is expected to receive.
    ui::Window window(server, Rect::make(10, height - 110, 100, 100), 0);
    window.setOpaque(false);
    window.setBackgroundColor(ui::Color::clear());
    window.contentView()->layer().setBackgroundColor(ui::Color::rgb(1, 0, 0));
    window.setAlphaValue(0.5);
    window.orderFront();

    QWindow& qt = QtWindowServer::qtWindow(window);
    EXPECT_DOUBLE_EQ(qt.opacity(), 1); // nothing would composite a window opacity
    ASSERT_EQ(grabbed, std::vector<QRect>{QRect(10, 10, 100, 100)});
    // Half of the red content over half of the blue grab gives about 127.5 in each channel; the
    // tolerance of 2 covers rounding.
    QColor mixed = testing::pixelAt(QtWindowServer::renderToImage(window), 50, 50);
    EXPECT_NEAR(mixed.red(), 128, 2);
    EXPECT_NEAR(mixed.blue(), 127, 2);

    // At full alpha the red layer covers the grab completely, so no blue may remain.
    window.setAlphaValue(1);
    mixed = testing::pixelAt(QtWindowServer::renderToImage(window), 50, 50);
    EXPECT_EQ(mixed, QColor(255, 0, 0));

    // Shown again, it grabs again: the desktop may have changed meanwhile.
    window.orderOut();
    window.orderFront();
    EXPECT_EQ(grabbed.size(), 2u);

    // An opaque window at full opacity needs no grab.
    ui::Window opaque(server, Rect::make(10, height - 110, 100, 100), 0);
    opaque.orderFront();
    EXPECT_EQ(grabbed.size(), 2u);
}

TEST(QtWindowServerTest, PanelsThatTakeTheKeyboardAcceptFocus) {
    testing::FixedClock clock;
    QtWindowServer server(clock);
    // Has the same style as the other panel and differs only in refusing to become key, so the
    // focus flag must follow canBecomeKeyWindow and not the nonactivating style.
    class CoverLike final : public ui::Panel {
    public:
        using ui::Panel::Panel;
        bool canBecomeKeyWindow() const override { return false; }
    };
    const unsigned style = static_cast<unsigned>(ui::Window::Style::nonactivatingPanel);
    ui::Panel keyed(server, Rect::make(0, 0, 50, 50), style);
    CoverLike cover(server, Rect::make(0, 0, 50, 50), style);
    keyed.orderFront();
    cover.orderFront();
    EXPECT_FALSE(QtWindowServer::qtWindow(keyed).flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(QtWindowServer::qtWindow(cover).flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

} // namespace
} // namespace velmora::qt
