// The launcher window drawn by the Qt backend halfway through its fade, on a desktop without a
// compositing manager: the window shows a grab of the desktop taken just before it appeared,
// with the launcher's content at half opacity over it. Written as a PNG to the renders folder.
#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/ManualMediaClock.h"
#include "presentation/scene/VisualProfile.h"
#include "presentation/window/SystemScreenProvider.h"
#include "presentation/window/WindowTesting.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

// A desktop of two colours with a light "document window" in the middle.
QImage desktopPicture(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(40, 110, 190));
    painter.fillRect(QRect(0, size.height() / 2, size.width(), size.height() / 2),
                     QColor(30, 150, 90));
    painter.fillRect(
        QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2),
        QColor(245, 245, 240));
    return image;
}

TEST(LauncherWindowRenderingTest, MidFadeShowsTheGrabbedDesktopUnderHalfTheLauncher) {
    ui::ManualMediaClock clock;
    ui::Animator animator(clock);
    qt::QtWindowServer server(clock, &animator);
    server.desktop().setCompositingManagerForTesting(false);
    server.desktop().setScreenGrabberForTesting(
        [](const QRect& geometry) { return desktopPicture(geometry.size()); });
    SystemScreenProvider screens(server);
    ASSERT_FALSE(screens.screens().empty());
    const base::Rect frame = screens.screens().front().frame;

    // The launcher's content: the backdrop's plain colour and a row of icon-like tiles.
    testing::FakeViewController content;
    const VisualProfile& profile = VisualProfile::defaultProfile();
    content.backgroundLayer()->setFrame(base::Rect::make(0, 0, frame.width(), frame.height()));
    content.backgroundLayer()->setBackgroundColor(
        ui::Color::white(profile.backgroundFallbackWhite, profile.backgroundFallbackAlpha));
    const ui::Color tileColors[] = {ui::Color::rgb(0.95, 0.3, 0.25),
                                    ui::Color::rgb(0.98, 0.75, 0.2), ui::Color::rgb(0.35, 0.8, 0.4),
                                    ui::Color::rgb(0.6, 0.4, 0.9)};
    for (int index = 0; index < 4; ++index) {
        auto tile = ui::Layer::make();
        tile->setFrame(base::Rect::make(frame.width() / 2 - 230 + index * 120,
                                        frame.height() / 2 - 40, 80, 80));
        tile->setBackgroundColor(tileColors[index]);
        tile->setCornerRadius(18);
        content.view()->layer().addSublayer(tile);
    }

    base::ManualExecutor executor;
    testing::FakeScreenProvider unused;
    auto desktop = std::make_unique<testing::FakeForegroundEnvironment>(testing::kOwnPID);
    ForegroundContext foreground(std::move(desktop));
    DisplayCoordinator coordinator([] { return false; }, true);
    LauncherWindowController controller(
        LauncherWindowController::Services{&server, &executor, &executor, &executor}, content,
        coordinator, screens, foreground, MenuSampling::live(server, executor));

    // A pinch halfway in.
    const base::Uuid session = base::Uuid::random();
    coordinator.handleBegan(
        {session, 1, 0, 0, input::PinchDirection::inward, input::GesturePhase::began});
    coordinator.handleChanged(
        {session, 1.05, 0.5, 0, input::PinchDirection::inward, input::GesturePhase::changed});
    ASSERT_TRUE(controller.window().isVisible());
    ASSERT_DOUBLE_EQ(controller.window().alphaValue(), 0.5);

    const QImage shown = qt::QtWindowServer::renderToImage(controller.window());
    const QString folder = VELMORA_RENDERS_DIR;
    QDir().mkpath(folder);
    ASSERT_TRUE(shown.save(folder + "/launcher-window-mid-fade.png"));

    // Every pixel is the desktop under the launcher's picture at half strength, the launcher
    // flattened first: at the tile the tile alone, elsewhere its dark backdrop.
    const QImage grab = desktopPicture(shown.size());
    const double backdrop = 0.07 * 255;
    auto expectHalfway = [&](double x, double y, QColor launcher, double launcherAlpha) {
        const QColor under = grab.pixelColor(static_cast<int>(x), static_cast<int>(y));
        // The flattened launcher (alpha `launcherAlpha`) laid over the desktop at half opacity.
        auto mix = [&](int desktopValue, int launcherValue) {
            const double coverage = 0.5 * launcherAlpha;
            return desktopValue * (1 - coverage) + launcherValue * coverage;
        };
        const QColor seen = qt::testing::pixelAt(shown, x, y);
        EXPECT_NEAR(seen.red(), mix(under.red(), launcher.red()), 3) << x << "," << y;
        EXPECT_NEAR(seen.green(), mix(under.green(), launcher.green()), 3) << x << "," << y;
        EXPECT_NEAR(seen.blue(), mix(under.blue(), launcher.blue()), 3) << x << "," << y;
        EXPECT_EQ(seen.alpha(), 255);
    };
    const QColor grey(static_cast<int>(backdrop), static_cast<int>(backdrop),
                      static_cast<int>(backdrop));
    expectHalfway(20, 20, grey, 0.98);                                  // over the blue desktop
    expectHalfway(frame.width() / 2, frame.height() * 0.3, grey, 0.98); // over the document
    expectHalfway(20, frame.height() - 20, grey, 0.98);                 // over the green half
    // The first tile, zoomed about the centre by 1.025, still covers its own middle.
    expectHalfway(frame.width() / 2 - 190, frame.height() / 2 - 20, QColor(242, 77, 64), 1);
}

} // namespace
} // namespace velmora::presentation
