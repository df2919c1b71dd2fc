/*
 * Drives the launcher's grid view through a real window on a fake window server, then checks the
 * search field's capsule on its own. The fixture makes the grid the window's content view and
 * hooks its input closures to one shared log, so most tests send an event to the window and read
 * what came out at the far end. Hooks for keys, menus and size changes stay unset in the fixture;
 * a test installs them itself, which lets it also check what happens without one.
 */
#include "presentation/views/LauncherGridView.h"

#include "platform/ui/Button.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "presentation/views/SearchFieldChromeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using base::Point;
using base::Rect;
using MouseType = ui::MouseEvent::Type;

// The default point lies inside the 400 x 300 window, so an event without a point still lands on
// the grid.
ui::MouseEvent mouse(MouseType type, Point point = Point{100, 100}) {
    ui::MouseEvent event;
    event.type = type;
    event.locationInWindow = point;
    return event;
}

// Both character fields get the same text, so a handler that reads either one sees the same key.
ui::KeyEvent key(std::string characters) {
    ui::KeyEvent event;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

class LauncherGridViewTest : public ::testing::Test {
protected:
    LauncherGridViewTest() {
        window.setContentView(grid);
        grid->onMouseDown = [this](const ui::MouseEvent&) { log.push_back("down"); };
        grid->onMouseDragged = [this](const ui::MouseEvent&) { log.push_back("dragged"); };
        grid->onMouseUp = [this](const ui::MouseEvent&) { log.push_back("up"); };
        grid->onScroll = [this](const ui::ScrollEvent&) { log.push_back("scroll"); };
        grid->onFlagsChanged = [this](const ui::KeyEvent&) { log.push_back("flags"); };
    }
    ui::testing::FakeWindowHost& host() { return ui::testing::FakeWindowServer::hostOf(window); }

    // The window is built from the server, so the server has to be declared first and is destroyed
    // after it.
    ui::testing::FakeWindowServer server;
    ui::Window window{server, Rect::make(0, 0, 400, 300), 0};
    std::shared_ptr<LauncherGridView> grid =
        std::make_shared<LauncherGridView>(Rect::make(0, 0, 400, 300));
    std::vector<std::string> log;
};

TEST_F(LauncherGridViewTest, IsTheFlippedAccessibleRootThatTakesTheKeyboard) {
    EXPECT_TRUE(grid->isFlipped());
    EXPECT_TRUE(grid->acceptsFirstResponder());
    EXPECT_EQ(grid->accessibilityIdentifier(), "palisor.grid");
    EXPECT_EQ(grid->accessibilityRole(), ui::AccessibilityRole::group);
    EXPECT_TRUE(grid->isAccessibilityElement());
}

TEST_F(LauncherGridViewTest, PrimaryButtonEventsAndScrollsGoToTheClosures) {
    window.sendEvent(mouse(MouseType::leftMouseDown));
    window.sendEvent(mouse(MouseType::leftMouseDragged));
    window.sendEvent(mouse(MouseType::leftMouseUp));
    window.sendEvent(ui::ScrollEvent{});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "dragged", "up", "scroll"}));
}

TEST_F(LauncherGridViewTest, AChangeOfSizeIsReportedButAMoveIsNot) {
    int changes = 0;
    grid->onSizeChange = [&] { ++changes; };
    // The origin moves while the size stays 400 x 300, so nothing may be reported. Resizing the
    // window then widens its content view from 400 to 500, which counts once.
    grid->setFrameOrigin(Point{10, 10});
    EXPECT_EQ(changes, 0);
    window.setContentSize(base::Size{500, 300});
    EXPECT_EQ(changes, 1);
}

TEST_F(LauncherGridViewTest, ASecondaryPressOnlyAsksForAMenuAndIsNeverAClick) {
    window.sendEvent(mouse(MouseType::rightMouseDown));
    window.sendEvent(mouse(MouseType::rightMouseUp));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host().menusShown, 0); // no provider, no menu
    EXPECT_EQ(grid->menuForEvent(mouse(MouseType::rightMouseDown)), nullptr);

    int asked = 0;
    grid->contextMenuProvider = [&](const ui::MouseEvent&) {
        ++asked;
        auto menu = std::make_shared<ui::Menu>();
        menu->addItem("Settings…", [] {});
        menu->addSeparator();
        menu->addItem("Quit Velmora", [] {});
        return std::shared_ptr<const ui::Menu>(menu);
    };
    // A point other than the helper's default shows that the menu opens where the press happened.
    window.sendEvent(mouse(MouseType::rightMouseDown, Point{30, 40}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host().menusShown, 1);
    // The separator shows up as an empty title between the two items.
    EXPECT_EQ(host().menuTitles, (std::vector<std::string>{"Settings…", "", "Quit Velmora"}));
    EXPECT_EQ(host().menuLocation, (Point{30, 40}));

    // A provider may decline by returning null. The count is a running total, so it stays at 1.
    grid->contextMenuProvider = [](const ui::MouseEvent&) { return nullptr; };
    window.sendEvent(mouse(MouseType::rightMouseDown));
    EXPECT_EQ(host().menusShown, 1);
}

TEST_F(LauncherGridViewTest, AKeyTheControllerDoesNotTakeGoesOnUpTheChain) {
    auto button = std::make_shared<ui::Button>("Other", Rect::make(0, 0, 60, 20));
    int pressed = 0;
    button->setAction([&] { ++pressed; });
    button->setKeyEquivalent("k");
    grid->addSubview(button);
    // The grid must hold the focus, so that keys reach its closure before the button's key
    // equivalent gets a chance.
    ASSERT_TRUE(window.makeFirstResponder(grid.get()));

    std::vector<std::string> keys;
    grid->onKeyDown = [&](const ui::KeyEvent& event) {
        keys.push_back(event.characters);
        // The result decides the route: true for "a" ends it at the grid, false for "k" passes it
        // on to the button.
        return event.characters == "a";
    };
    window.sendEvent(key("a"));
    EXPECT_EQ(pressed, 0);
    window.sendEvent(key("k"));
    EXPECT_EQ(pressed, 1); // reached the window's key handling: a key equivalent
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "k"}));

    // With no closure the key is passed on, just as if one had returned false.
    grid->onKeyDown = nullptr;
    window.sendEvent(key("k"));
    EXPECT_EQ(pressed, 2);

    ui::KeyEvent flags;
    flags.type = ui::KeyEvent::Type::flagsChanged;
    flags.modifiers.option = true;
    window.sendEvent(flags);
    EXPECT_EQ(log, (std::vector<std::string>{"flags"}));
}

TEST(SearchFieldChromeViewTest, RoundsTheCapsuleByTheProfileCappedAtHalfItsHeight) {
    const VisualProfile& profile = VisualProfile::defaultProfile();
    SearchFieldChromeView chrome(profile);
    EXPECT_EQ(chrome.frame(), Rect{});
    EXPECT_TRUE(chrome.isFlipped());
    // The profile's radius is 20. Half of 44 is 22, so 20 stands; half of 30 is 15, which caps it;
    // a height of zero gives a square corner.
    for (const auto& [height, radius] : {std::pair{44.0, 20.0}, {30.0, 15.0}, {0.0, 0.0}}) {
        chrome.setFrame(Rect::make(10, 10, 242, height));
        EXPECT_EQ(chrome.cornerRadius(), radius) << height;
        EXPECT_EQ(chrome.layer().cornerRadius(), radius) << height;
    }
    EXPECT_EQ(chrome.layer().backgroundColor(), ui::Color::white(0.55, 0.16));
    EXPECT_EQ(chrome.layer().borderWidth(), 1);
    EXPECT_EQ(chrome.layer().borderColor(), ui::Color::white(1, 0.28));
}

} // namespace
} // namespace velmora::presentation
