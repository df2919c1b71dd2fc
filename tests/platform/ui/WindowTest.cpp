/*
 * Drives windows through an in-memory window server and checks where events, focus, accessibility
 * lookups and frame changes end up. The small view classes below record what reaches them, so a
 * test builds a view tree, sends an event to the window and compares the record with the expected
 * route. Keys start at the first responder, while presses and scrolls start at the view under the
 * pointer. Views must be in a window before they can take the focus, so the trees are built first.
 * The last test measures a label alone, with no window.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Button.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::ui {
namespace {

using base::Point;
using base::Rect;

// A view that takes the focus and records the events it sees.
class RecordingView : public View {
public:
    // The log is kept by reference and shared by several views, which is what makes the order of
    // calls between them visible. It must outlive the views; the tests pass the fixture's own
    // vector.
    RecordingView(Rect frame, std::vector<std::string>& log, std::string name, bool handlesKeys)
        : View(frame), log_(log), name_(std::move(name)), handlesKeys_(handlesKeys) {}

    bool acceptsFirstResponder() const override { return true; }
    // The answer decides the route: false lets the key climb to the next responder, true ends its
    // way here. The key is logged either way.
    bool keyDown(const KeyEvent& event) override {
        log_.push_back(name_ + " key " + event.characters);
        return handlesKeys_;
    }
    void mouseDown(const MouseEvent&) override { log_.push_back(name_ + " down"); }
    void mouseDragged(const MouseEvent&) override { log_.push_back(name_ + " dragged"); }
    void mouseUp(const MouseEvent&) override { log_.push_back(name_ + " up"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool handlesKeys_ = false;
};

// A view that may refuse to give the focus up, and notes scrolls and secondary presses.
class StubbornView : public View {
public:
    using View::View;
    bool acceptsFirstResponder() const override { return true; }
    // A false answer here makes the window's makeFirstResponder fail and leaves the focus where it
    // was.
    bool resignFirstResponder() override { return mayResign; }
    void scrollWheel(const ScrollEvent& event) override { scrolls.push_back(event); }
    void rightMouseDown(const MouseEvent&) override { ++rightPresses; }
    bool flagsChanged(const KeyEvent& event) override {
        lastModifiers = event.modifiers;
        return true;
    }
    bool mayResign = true;
    std::vector<ScrollEvent> scrolls;
    int rightPresses = 0;
    ModifierFlags lastModifiers;
};

// An element a view stands up for a part of itself, like a badge.
class BadgeElement final : public AccessibilityElement {
public:
    // Holds its view by reference. That is sound because the view owns the badge, so the badge
    // never outlives it in these tests.
    explicit BadgeElement(View& owner) : owner_(owner) {
        setAccessibilityElement(true);
        setAccessibilityRole(AccessibilityRole::button);
        setAccessibilityIdentifier("palisor.delete.app");
    }
    // Converted on each call, so the frame follows the view and its window when they move.
    base::Rect accessibilityFrame() const override {
        return owner_.convertRectToScreen(Rect::make(0, 0, 10, 10));
    }
    // The count is raised before the comparison, so the first press already answers true (1 > 0).
    bool accessibilityPerformPress() override { return ++presses > 0; }
    Window* accessibilityWindow() const override { return owner_.window(); }
    int presses = 0;

private:
    View& owner_;
};

class TileView final : public View {
public:
    using View::View;
    // The list is built anew on each call, so flipping showsBadge changes what the next lookup
    // finds. The pointers are borrowed: the tile keeps ownership of the badge.
    std::vector<AccessibilityElement*> accessibilityChildren() const override {
        return showsBadge ? std::vector<AccessibilityElement*>{badge.get()}
                          : std::vector<AccessibilityElement*>{};
    }
    bool showsBadge = false;
    // The badge gets a reference to a tile still under construction. This works because its
    // constructor stores the reference without calling the tile.
    std::unique_ptr<BadgeElement> badge = std::make_unique<BadgeElement>(*this);
};

// Counts cancel requests in place of the window's own response, so a test can tell that a key got
// to the end of its route.
class CancellingWindow : public Window {
public:
    using Window::Window;
    void cancelOperation() override { ++cancels; }
    int cancels = 0;
};

// Both character fields get the same text, as for a key pressed with no modifiers. A test that
// needs modifiers or another event type sets them on the result.
KeyEvent key(std::uint16_t code, std::string characters) {
    KeyEvent event;
    event.keyCode = code;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

MouseEvent mouse(MouseEvent::Type type, Point location) {
    MouseEvent event;
    event.type = type;
    event.locationInWindow = location;
    return event;
}

// GoogleTest builds a new fixture for each test, so the server and the log start out empty. Both
// outlive the windows and views, which are locals of the test bodies.
class WindowTest : public ::testing::Test {
protected:
    testing::FakeWindowServer server;
    std::vector<std::string> log;
};

TEST_F(WindowTest, KeysClimbTheResponderChainThenReachKeyEquivalentsAndCancel) {
    CancellingWindow window(server, Rect::make(0, 0, 300, 200), 0);
    auto outer = std::make_shared<RecordingView>(Rect::make(0, 0, 300, 200), log, "outer", false);
    auto inner = std::make_shared<RecordingView>(Rect::make(10, 10, 50, 50), log, "inner", false);
    auto button = std::make_shared<Button>("OK", Rect::make(200, 10, 80, 24));
    int clicks = 0;
    button->setKeyEquivalent("\r");
    button->setAction([&] { ++clicks; });
    window.contentView()->addSubview(outer);
    outer->addSubview(inner);
    outer->addSubview(button);
    // With the focus on the inner view, the expected climb is inner, then outer. Both were built
    // to decline keys, so the key goes on to the button's key equivalent.
    ASSERT_TRUE(window.makeFirstResponder(inner.get()));

    window.sendEvent(key(keyCode::returnKey, "\r"));
    EXPECT_EQ(log, (std::vector<std::string>{"inner key \r", "outer key \r"}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.cancels, 0);

    // No view takes Escape and no button claims it, so it ends as a cancel. Return did not get
    // that far, because the button used it up.
    window.sendEvent(key(keyCode::escape, "\x1b"));
    EXPECT_EQ(window.cancels, 1);

    // A key equivalent does not fire with Command held.
    KeyEvent commandReturn = key(keyCode::returnKey, "\r");
    commandReturn.modifiers.command = true;
    window.sendEvent(commandReturn);
    EXPECT_EQ(clicks, 1);

    // A view that leaves the window takes the focus with it.
    inner->removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
    // The view would still accept the focus, but it no longer belongs to this window, so the
    // request is refused.
    EXPECT_FALSE(window.makeFirstResponder(inner.get()));
}

TEST_F(WindowTest, FocusMovesOnlyWhenTheHolderResignsAndModifiersFollowIt) {
    Window window(server, Rect::make(0, 0, 200, 100), 0);
    auto first = std::make_shared<StubbornView>(Rect::make(0, 0, 100, 100));
    auto second = std::make_shared<StubbornView>(Rect::make(100, 0, 100, 100));
    window.contentView()->addSubview(first);
    window.contentView()->addSubview(second);
    ASSERT_TRUE(window.makeFirstResponder(first.get()));
    // The holder is asked before the focus moves. Its refusal must leave the old responder in
    // place, not leave the window with none.
    first->mayResign = false;
    EXPECT_FALSE(window.makeFirstResponder(second.get()));
    EXPECT_EQ(window.firstResponder(), first.get());
    first->mayResign = true;
    EXPECT_TRUE(window.makeFirstResponder(second.get()));

    KeyEvent flags;
    // A modifier change has its own event type, which has to be set by hand here. It goes to the
    // view with the focus, so the former holder's modifiers stay unset.
    flags.type = KeyEvent::Type::flagsChanged;
    flags.modifiers.option = true;
    window.sendEvent(flags);
    EXPECT_TRUE(second->lastModifiers.option);
    EXPECT_FALSE(first->lastModifiers.option);
}

TEST_F(WindowTest, ScrollsAndSecondaryPressesGoToTheViewUnderThePointerAndClimb) {
    Window window(server, Rect::make(0, 0, 200, 100), 0);
    auto target = std::make_shared<StubbornView>(Rect::make(0, 0, 200, 100));
    auto inner = std::make_shared<View>(Rect::make(10, 10, 50, 50)); // passes scrolls up
    target->addSubview(inner);
    window.contentView()->addSubview(target);
    ScrollEvent scroll;
    // The inner view covers 10 to 60 on both axes, so this point and the later (30, 30) both hit
    // it first. The target records them only because the inner view passes them up.
    scroll.locationInWindow = Point{20, 20};
    scroll.phase = ScrollEvent::Phase::began;
    scroll.scrollingDeltaX = -12.5;
    scroll.hasPreciseScrollingDeltas = true;
    window.sendEvent(scroll);
    ASSERT_EQ(target->scrolls.size(), 1u);
    // Compares the received event with the one sent, so the phase, the fractional delta and the
    // precision flag must survive the climb.
    EXPECT_EQ(target->scrolls[0], scroll);
    window.sendEvent(mouse(MouseEvent::Type::rightMouseDown, Point{30, 30}));
    EXPECT_EQ(target->rightPresses, 1);
}

TEST_F(WindowTest, AccessibilityElementsAreFoundByIdentifierAcrossTheWindow) {
    Window window(server, Rect::make(100, 200, 300, 200), 0);
    auto tile = std::make_shared<TileView>(Rect::make(20, 30, 80, 80), true);
    tile->setAccessibilityElement(true);
    tile->setAccessibilityIdentifier("palisor.item.app");
    auto group = std::make_shared<View>(Rect::make(0, 0, 300, 200));
    group->addSubview(tile);
    window.contentView()->addSubview(group);
    std::vector<AccessibilityNotification> notes;
    window.setAccessibilityObserver(
        [&](const AccessibilityElement&, AccessibilityNotification n) { notes.push_back(n); });

    AccessibilityElement* found = window.accessibilityElement("palisor.item.app");
    ASSERT_EQ(found, tile.get());
    // Screen coordinates add the window's origin to the tile's: 100 + 20 = 120 and 200 + 30 = 230.
    // The group sits at 0, 0 and adds nothing.
    EXPECT_EQ(found->accessibilityFrame(), Rect::make(120, 230, 80, 80));
    // The badge exists from the start, but the search goes through the tile's reported children,
    // and the tile does not list it yet.
    EXPECT_EQ(window.accessibilityElement("palisor.delete.app"), nullptr);
    tile->showsBadge = true;
    tile->postAccessibilityNotification(AccessibilityNotification::layoutChanged);
    AccessibilityElement* badge = window.accessibilityElement("palisor.delete.app");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->accessibilityPerformPress());
    EXPECT_EQ(tile->badge->presses, 1);
    // The notification posted on the tile reached the window's observer exactly once, and neither
    // the lookups nor the press added another.
    EXPECT_EQ(notes,
              std::vector<AccessibilityNotification>{AccessibilityNotification::layoutChanged});

    // Elements that are not exposed, or sit in hidden views, are not found.
    tile->setAccessibilityElement(false);
    EXPECT_EQ(window.accessibilityElement("palisor.item.app"), nullptr);
    // The tile still lists its badge at this point. Hiding the group, an ancestor of both, must
    // put the badge out of reach.
    group->setHidden(true);
    EXPECT_EQ(window.accessibilityElement("palisor.delete.app"), nullptr);
}

TEST_F(WindowTest, ThePressedViewGetsTheDragsAndTheRelease) {
    Window window(server, Rect::make(0, 0, 300, 200), 0);
    auto left = std::make_shared<RecordingView>(Rect::make(0, 0, 100, 200), log, "left", true);
    auto right = std::make_shared<RecordingView>(Rect::make(100, 0, 200, 200), log, "right", true);
    window.contentView()->addSubview(left);
    window.contentView()->addSubview(right);

    // The left view covers x from 0 to 100. The drag and the release at x = 150 lie over the right
    // view, yet they stay with the view that was pressed.
    window.sendEvent(mouse(MouseEvent::Type::leftMouseDown, Point{50, 50}));
    window.sendEvent(mouse(MouseEvent::Type::leftMouseDragged, Point{150, 50}));
    window.sendEvent(mouse(MouseEvent::Type::leftMouseUp, Point{150, 50}));
    EXPECT_EQ(log, (std::vector<std::string>{"left down", "left dragged", "left up"}));
    // The press also moved the focus, since the view accepts it; nothing here asked for that
    // explicitly.
    EXPECT_EQ(window.firstResponder(), left.get());

    // A release with no press before it goes nowhere.
    log.clear();
    window.sendEvent(mouse(MouseEvent::Type::leftMouseUp, Point{150, 50}));
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowTest, AButtonClicksOnlyWhenReleasedInside) {
    Window window(server, Rect::make(0, 0, 300, 200), 0);
    auto button = std::make_shared<Button>("OK", Rect::make(100, 100, 80, 24));
    int clicks = 0;
    button->setAction([&] { ++clicks; });
    window.contentView()->addSubview(button);

    // The button spans 100 to 180 across and 100 to 124 up. The press and first release are inside
    // it, while the later release at (10, 10) is outside and must not count as a click.
    window.sendEvent(mouse(MouseEvent::Type::leftMouseDown, Point{110, 110}));
    EXPECT_TRUE(button->isHighlighted());
    window.sendEvent(mouse(MouseEvent::Type::leftMouseUp, Point{120, 115}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());

    window.sendEvent(mouse(MouseEvent::Type::leftMouseDown, Point{110, 110}));
    window.sendEvent(mouse(MouseEvent::Type::leftMouseUp, Point{10, 10}));
    EXPECT_EQ(clicks, 1);

    // Space presses the focused button.
    window.makeFirstResponder(button.get());
    window.sendEvent(key(keyCode::space, " "));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, FrameChangesReachTheHostAndTheContentView) {
    // The visible frame is 25 points shorter than the screen, which lets the centering check below
    // tell the two apart.
    server.screenList = {Screen{"a", Rect::make(0, 0, 1000, 800), Rect::make(0, 0, 1000, 775)}};
    Panel panel(server, Rect::make(0, 0, 420, 150), static_cast<unsigned>(Window::Style::titled));
    auto& host = testing::FakeWindowServer::hostOf(panel);
    EXPECT_TRUE(panel.isPanel());

    panel.setFrameOrigin(Point{100, 500});
    // The top edge is at 500 + 150 = 650. At a height of 200 the origin has to drop to 450 to keep
    // it there, as y grows upward.
    panel.setContentSize(base::Size{420, 200});
    // The top edge stays where it was.
    EXPECT_EQ(panel.frame(), Rect::make(100, 450, 420, 200));
    EXPECT_EQ(host.frame, panel.frame());
    EXPECT_EQ(panel.contentView()->frame(), Rect::make(0, 0, 420, 200));

    panel.center();
    // Centered in the visible frame: (1000 - 420) / 2 = 290 and (775 - 200) / 2 = 287.5. The full
    // screen height would give 300.
    EXPECT_EQ(panel.frame().origin, (Point{290, 287.5}));

    panel.setFloatingPanel(true);
    EXPECT_EQ(host.level, 3);
    panel.setTitle("Title");
    EXPECT_EQ(host.title, "Title");
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(panel.isVisible() && panel.isKeyWindow() && host.visible && host.key);
    panel.close();
    EXPECT_FALSE(panel.isVisible() || panel.isKeyWindow() || host.visible);

    // Changing a layer deep in the content asks the host to redraw.
    auto label = std::make_shared<Label>(Rect::make(0, 0, 10, 10));
    panel.contentView()->addSubview(label);
    // Read after the label is added, so a redraw asked for by the insertion itself cannot satisfy
    // the check.
    const int before = host.displayRequests;
    label->setText("changed");
    EXPECT_GT(host.displayRequests, before);
}

TEST_F(WindowTest, TheWindowsScreenIsTheOneHoldingMostOfIt) {
    server.screenList = {Screen{"left", Rect::make(0, 0, 1000, 800), {}},
                         Screen{"right", Rect::make(1000, 0, 1000, 800), {}}};
    // The window spans x from 900 to 1200, so 100 points lie on the left screen and 200 on the
    // right one.
    Window window(server, Rect::make(900, 100, 300, 100), 0);
    EXPECT_EQ(window.screen()->id, "right");
    // Both screens end at x = 2000, so the window now touches neither and has no screen at all.
    window.setFrameOrigin(Point{5000, 0});
    EXPECT_FALSE(window.screen().has_value());
}

TEST(LabelTest, IntrinsicSizeWrapsAtThePreferredWidthOnlyWhenWrapping) {
    testing::FakeTextMeasurer measurer;
    Label label;
    label.setText(std::string(100, 'x'));
    EXPECT_EQ(label.intrinsicSize(measurer), (base::Size{700, 16}));
    label.setPreferredMaxLayoutWidth(372);
    EXPECT_EQ(label.intrinsicSize(measurer), (base::Size{700, 16}));
    label.setWraps(true);
    // 53 characters fit in 372 points: 100 take two lines.
    EXPECT_EQ(label.intrinsicSize(measurer), (base::Size{371, 32}));
    EXPECT_EQ(label.accessibilityRole(), AccessibilityRole::staticText);
    // No accessibility label was set, so the text stands in for it.
    EXPECT_EQ(label.accessibilityLabel(), label.text());
}

} // namespace
} // namespace velmora::ui
