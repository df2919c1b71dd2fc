/*
 * Checks a launch failure notice at three levels: the wording, the pure layout arithmetic, and the
 * panel that puts both on screen. The first two are called as static functions with plain values,
 * so their expected numbers can be worked out by hand. The panel tests run against a fake window
 * server whose screens and pointer position decide where the panel goes. One panel serves a whole
 * test: a failure fills in the title and message, resizes and centres the panel, then shows it,
 * and closing hides it until the next failure.
 */
#include "features/launching/LaunchFailureNoticeLayout.h"
#include "features/launching/LaunchFailureNoticePanel.h"
#include "features/launching/LaunchFailureNoticeText.h"

#include "platform/ui/Button.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::launching {
namespace {

using base::Point;
using base::Rect;
using core::LauncherError;
using ui::testing::FakeTextMeasurer;
using ui::testing::FakeWindowServer;

TEST(LaunchFailureNoticeTextTest, TitleAndMessage) {
    EXPECT_EQ(LaunchFailureNoticeText::title("Notes"), "Couldn\u2019t open \u201cNotes\u201d");
    // The name holds characters that a format function would read as a placeholder, so this fails
    // if the name is ever used as a format string instead of being inserted as it is.
    EXPECT_EQ(LaunchFailureNoticeText::title("100%@ Tool"),
              "Couldn\u2019t open \u201c100%@ Tool\u201d");

    struct Case {
        LauncherError error;
        std::string message;
    };
    // A launch reason is trimmed and put after a blank line. When nothing is left after trimming,
    // the blank line goes too; the second case includes U+2003, a space outside ASCII, so an
    // ASCII-only trim would not pass. The other two kinds of error keep their argument out of the
    // message.
    const Case cases[] = {
        {LauncherError::launchFailed("  Permission denied\n"),
         "The app could not be opened.\n\nPermission denied"},
        {LauncherError::launchFailed(" \t\n\u2003"), "The app could not be opened."},
        {LauncherError::launchFailed(""), "The app could not be opened."},
        {LauncherError::missingApplication("bundle:x"), "This app is no longer installed."},
        {LauncherError::recycleFailed("reason not shown"),
         "The app could not be moved to the Trash."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchFailureNoticeText::message(c.error), c.message) << c.error.displayName();
    }
}

TEST(LaunchFailureNoticeLayoutTest, FixedWidthMinimumHeightAndGrowthWithTheMessage) {
    const base::Size button{72, 24};
    // No screen height is given, so nothing caps the result. The parts need 24 + 16 + 16 + 24 + 20
    // = 100 points, less than the minimum of 150. The button hangs from the bottom right corner,
    // at x = 420 - 20 - 72 = 328 and y = 150 - 20 - 24 = 106, so the spare height falls between
    // message and button.
    const auto shortMessage = LaunchFailureNoticeLayout::make(16, button, std::nullopt);
    EXPECT_EQ(shortMessage.contentSize, (base::Size{420, 150}));
    EXPECT_EQ(shortMessage.messageFrame, Rect::make(24, 24, 372, 16));
    EXPECT_EQ(shortMessage.buttonFrame, Rect::make(328, 106, 72, 24));

    // 24 + 160 + 16 + 24 + 20: taller than the minimum.
    const auto longMessage = LaunchFailureNoticeLayout::make(160, base::Size{40, 24}, 1000.0);
    EXPECT_EQ(longMessage.contentSize, (base::Size{420, 244}));
    EXPECT_EQ(longMessage.messageFrame, Rect::make(24, 24, 372, 160));
    // A narrow button is widened to the minimum.
    EXPECT_EQ(longMessage.buttonFrame, Rect::make(328, 200, 72, 24));

    // Never taller than the screen: the message gives up its last lines.
    const auto capped = LaunchFailureNoticeLayout::make(5000, button, 600.0);
    EXPECT_EQ(capped.contentSize, (base::Size{420, 600}));
    EXPECT_EQ(capped.buttonFrame, Rect::make(328, 556, 72, 24));
    // The message gets what the fixed parts leave over: 600 - 24 - 16 - 24 - 20 = 516. The button
    // keeps its full size and margin, so the notice can still be dismissed.
    EXPECT_EQ(capped.messageFrame, Rect::make(24, 24, 372, 516));
}

TEST(LaunchFailureNoticeLayoutTest, CentresOnTheScreenUnderThePointer) {
    const ui::Screen left{"1", Rect::make(0, 0, 1440, 900), Rect::make(0, 0, 1440, 875)};
    // Starts above the left screen, at y = -180, so the vertical origin has to enter the centring
    // and cannot be taken as zero.
    const ui::Screen right{"2", Rect::make(1440, -180, 1920, 1080),
                           Rect::make(1440, -180, 1920, 1080)};
    const std::vector<ui::Screen> screens{left, right};

    EXPECT_EQ(LaunchFailureNoticeLayout::targetScreen(screens, left, Point{2000, 0})->id, "2");
    // The shared edge belongs to the screen that starts there.
    EXPECT_EQ(LaunchFailureNoticeLayout::targetScreen(screens, left, Point{1440, 10})->id, "2");
    // Outside every screen: the main screen.
    EXPECT_EQ(LaunchFailureNoticeLayout::targetScreen(screens, right, Point{-50, -50})->id, "2");
    // With no screens and no main screen there is no target, so a caller has to test the optional
    // before using it.
    EXPECT_FALSE(LaunchFailureNoticeLayout::targetScreen({}, std::nullopt, Point{}).has_value());

    // x = 1440 + (1920 - 420) / 2 = 2190 and y = -180 + (1080 - 150) / 2 = 285.
    EXPECT_EQ(LaunchFailureNoticeLayout::centredOrigin(base::Size{420, 150}, right),
              (Point{2190, 285}));
}

class LaunchFailureNoticePanelTest : public ::testing::Test {
protected:
    // The notice member already exists when this body runs, so the panel is built before these
    // screens are set. The placement tests therefore rely on screens and pointer being read when a
    // failure is shown, not when the panel is built.
    LaunchFailureNoticePanelTest() {
        server.screenList = {
            ui::Screen{"1", Rect::make(0, 0, 1440, 900), Rect::make(0, 0, 1440, 875)},
            ui::Screen{"2", Rect::make(1440, 0, 1920, 1080), Rect::make(1440, 0, 1920, 1050)}};
        server.mouse = Point{2000, 500};
    }

    // Looks the label up by its accessibility role, so the tests need no access to the notice's
    // private views. A view of another type makes the reference cast throw, which fails the test
    // at once.
    ui::Label& message() {
        auto found =
            notice.panel().contentView()->findAccessibilityRole(ui::AccessibilityRole::staticText);
        return dynamic_cast<ui::Label&>(*found.at(0));
    }
    ui::Button& okButton() {
        auto found =
            notice.panel().contentView()->findAccessibilityRole(ui::AccessibilityRole::button);
        return dynamic_cast<ui::Button&>(*found.at(0));
    }

    // Declared before the notice because the notice is constructed from it; members are destroyed
    // in reverse, so the server also outlives the panel.
    FakeWindowServer server;
    LaunchFailureNoticePanel notice{server};
};

TEST_F(LaunchFailureNoticePanelTest, IsBuiltOnceAsAHiddenFloatingTitledPanel) {
    const auto& panel = notice.panel();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.level(), ui::Window::Level::floating);
    EXPECT_EQ(panel.style(), static_cast<unsigned>(ui::Window::Style::titled));
    EXPECT_EQ(panel.collectionBehavior(), 257u);
    EXPECT_FALSE(panel.hidesOnDeactivate());
    EXPECT_EQ(panel.accessibilityIdentifier(), "palisor.launchFailureNotice");
    EXPECT_EQ(panel.frame().size, (base::Size{420, 150}));
    EXPECT_EQ(okButton().title(), "OK");
    EXPECT_EQ(okButton().keyEquivalent(), "\r");
    EXPECT_EQ(panel.firstResponder(), &okButton());
    EXPECT_TRUE(message().wraps());
}

TEST_F(LaunchFailureNoticePanelTest, ShowsTheFailureCentredOnThePointersScreen) {
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("Exec format error"));
    const auto& panel = notice.panel();
    EXPECT_EQ(panel.title(), "Couldn\u2019t open \u201cNotes\u201d");
    EXPECT_EQ(message().text(), "The app could not be opened.\n\nExec format error");
    // The height comes from the visible frame of 1050 points, not the full 1080, so the centre is
    // at 525. The origin works out as (2190, 450).
    EXPECT_EQ(panel.frame(), Rect::make(1440 + 960 - 210, 525 - 75, 420, 150));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.isKeyWindow());
    EXPECT_EQ(panel.firstResponder(), &okButton());
    EXPECT_EQ(server.activations, 1);
    // One host after a failure has been shown: showing uses the window that already exists.
    EXPECT_EQ(server.hosts.size(), 1u);
}

TEST_F(LaunchFailureNoticePanelTest, ALongReasonGrowsThePanelAndASecondFailureReusesIt) {
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed(std::string(600, 'x')));
    const auto first = notice.panel().frame();
    // 600 characters of 7 points wrap into 12 lines of at most 53 at 372 points, after the
    // user message and the blank line.
    const double messageHeight = 14 * FakeTextMeasurer::lineHeight;
    // The height follows the measured text: 14 lines are the user message, the blank line and the
    // 12 wrapped lines. The other terms are the top margin, the gap, the button and the bottom
    // margin.
    EXPECT_EQ(first.size, (base::Size{420, 24 + messageHeight + 16 + 24 + 20}));
    EXPECT_EQ(message().frame().height(), messageHeight);

    // The blank reason leaves a one-line message, so the reused panel has to shrink back to its
    // minimum. A layout that could only grow would keep the height of the first failure.
    notice.notifyLaunchFailure("Mail", LauncherError::launchFailed(" "));
    EXPECT_EQ(notice.panel().title(), "Couldn\u2019t open \u201cMail\u201d");
    EXPECT_EQ(message().text(), "The app could not be opened.");
    EXPECT_EQ(notice.panel().frame().size, (base::Size{420, 150}));
    EXPECT_EQ(server.hosts.size(), 1u);
}

TEST_F(LaunchFailureNoticePanelTest, NeverTallerThanTheVisibleScreen) {
    server.screenList = {
        ui::Screen{"small", Rect::make(0, 0, 800, 300), Rect::make(0, 0, 800, 280)}};
    server.mouse = Point{10, 10};
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed(std::string(5000, 'y')));
    // The cap is the visible height of 280, not the full 300. The panel then fills that height, so
    // y is 0, and x = (800 - 420) / 2 = 190.
    EXPECT_EQ(notice.panel().frame(), Rect::make(190, 0, 420, 280));
    // 280 less the bottom margin of 20: the button stays on screen although the message is cut.
    EXPECT_EQ(okButton().frame().maxY(), 260);
}

TEST_F(LaunchFailureNoticePanelTest, WithoutScreensThePanelKeepsItsOwnPlace) {
    server.screenList.clear();
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("x"));
    EXPECT_TRUE(notice.panel().isVisible());
    // With no screen to centre on, the position is left unchecked; the failure must still be shown
    // at the fixed width.
    EXPECT_EQ(notice.panel().frame().size.width, 420);
}

TEST_F(LaunchFailureNoticePanelTest, EscapeCancelReturnSpaceAndOkAllClose) {
    auto key = [](std::uint16_t code, std::string characters) {
        ui::KeyEvent event;
        event.keyCode = code;
        event.characters = characters;
        event.charactersIgnoringModifiers = characters;
        return event;
    };
    auto& panel = notice.panel();
    // The closers run later and capture by reference, so they act on the live panel. Their
    // position in this list is the number printed when one of them fails.
    const std::vector<std::function<void()>> closers{
        [&] { panel.sendEvent(key(ui::keyCode::escape, "\x1b")); },
        [&] { panel.cancelOperation(); },
        [&] { panel.sendEvent(key(ui::keyCode::returnKey, "\r")); },
        [&] { panel.sendEvent(key(ui::keyCode::space, " ")); },
        [&] {
            ui::MouseEvent click;
            // The point lies inside the button, which is at least 72 by 24, and is converted
            // because events carry window coordinates. The same event is sent twice, the second
            // time as the release that completes the click.
            click.locationInWindow = okButton().convertToWindow(Point{10, 10});
            panel.sendEvent(click);
            click.type = ui::MouseEvent::Type::leftMouseUp;
            panel.sendEvent(click);
        },
        [&] { notice.close(); },
    };
    for (std::size_t i = 0; i < closers.size(); ++i) {
        notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("x"));
        // Stops the test if the panel did not come back. Without this, a closer that does nothing
        // could pass on a panel that the previous one had already hidden.
        ASSERT_TRUE(panel.isVisible());
        closers[i]();
        EXPECT_FALSE(panel.isVisible()) << i;
    }
    // Another key leaves it open.
    notice.notifyLaunchFailure("Notes", LauncherError::launchFailed("x"));
    panel.sendEvent(key(0, "a"));
    EXPECT_TRUE(panel.isVisible());
}

} // namespace
} // namespace velmora::launching
