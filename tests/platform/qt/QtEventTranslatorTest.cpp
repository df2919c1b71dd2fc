/*
 * Feeds hand-built Qt key, mouse and wheel events to QtEventTranslator and compares the ui events
 * that come back, then checks the coordinate flip of QtScreenSpace. The translator is called
 * through static functions, so the caller passes in what a Qt event does not supply here: the
 * timestamp and, for mouse and wheel, the window height needed to turn Qt's top-left y into a
 * bottom-left y. Key, mouse and modifier-key translation return an optional, empty when the event
 * has no counterpart; scrolls yield an event directly.
 */
#include "platform/qt/QtEventTranslator.h"

#include "platform/qt/QtScreenSpace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

// Each row gives one key press and the three values expected from it. The text Qt supplies is not
// simply passed on: the keypad's Enter arrives as "\r" but must come out as "\x03", and the left
// arrow arrives with no text yet must produce characters, so for these the key itself decides.
TEST(QtEventTranslatorTest, KeysGetTheSystemsCodesAndCharacters) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::uint16_t code;
        std::string characters;
        // Differs from characters only in the Control+A row: the text there is the control
        // character "\x01", while this field must still name the plain letter "a". Shift is not
        // stripped, so Shift+A keeps "A" in both.
        std::string ignoringModifiers;
    };
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", ui::keyCode::escape, "\x1b", "\x1b"},
        {Qt::Key_Return, Qt::NoModifier, "\r", ui::keyCode::returnKey, "\r", "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", ui::keyCode::keypadEnter, "\x03", "\x03"},
        {Qt::Key_Left, Qt::NoModifier, "", ui::keyCode::leftArrow, "\xEF\x9C\x82", "\xEF\x9C\x82"},
        {Qt::Key_A, Qt::NoModifier, "a", 0, "a", "a"},
        {Qt::Key_A, Qt::ShiftModifier, "A", 0, "A", "A"},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 0, "\x01", "a"},
        {Qt::Key_5, Qt::NoModifier, "5", 23, "5", "5"},
    };
    for (const auto& c : cases) {
        const QKeyEvent qt(QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
        const auto event = QtEventTranslator::keyEvent(qt, 42.5);
        // Stops the test at an empty result, since the checks below dereference the optional. The
        // streamed key number tells which row failed.
        ASSERT_TRUE(event.has_value()) << c.qtKey;
        EXPECT_EQ(event->keyCode, c.code) << c.qtKey;
        EXPECT_EQ(event->characters, c.characters) << c.qtKey;
        EXPECT_EQ(event->charactersIgnoringModifiers, c.ignoringModifiers) << c.qtKey;
        EXPECT_EQ(event->timestamp, 42.5);
        EXPECT_EQ(event->type, ui::KeyEvent::Type::keyDown);
    }
    // A modifier pressed by itself is not a key press here; flagsChangedEvent handles such keys
    // instead.
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(QtEventTranslator::keyEvent(shift, 0).has_value());
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(QtEventTranslator::keyEvent(release, 0)->type, ui::KeyEvent::Type::keyUp);
}

TEST(QtEventTranslatorTest, ModifiersMapControlToCommandAndSuperToControl) {
    // Control, Meta and Alt are held together, so command, control and option must all come out
    // set, while shift, which was not held, stays clear.
    const auto flags =
        QtEventTranslator::modifiers(Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    EXPECT_TRUE(flags.command && flags.control && flags.option);
    EXPECT_FALSE(flags.shift);
    // Shift alone must not make a key press look like a shortcut.
    EXPECT_FALSE(QtEventTranslator::modifiers(Qt::ShiftModifier).hasCommandLikeModifier());
}

TEST(QtEventTranslatorTest, OnlyThePrimaryButtonDragsAndWindowYIsFlipped) {
    const QPointF at(30, 20);
    const QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    // The arguments after the event are the timestamp and the window height. The press at y 20 in
    // a window 100 high lands at 100 - 20 = 80; x is unchanged.
    const auto down = QtEventTranslator::mouseEvent(press, 7, 100);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->type, ui::MouseEvent::Type::leftMouseDown);
    EXPECT_EQ(down->locationInWindow, (base::Point{30, 80}));
    EXPECT_EQ(down->timestamp, 7);

    // The secondary button presses (for context menus) but never drags; others do nothing.
    const QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                            Qt::NoModifier);
    EXPECT_EQ(QtEventTranslator::mouseEvent(right, 0, 100)->type,
              ui::MouseEvent::Type::rightMouseDown);
    // A move carries NoButton as its button, because nothing changed state; the held buttons are
    // in the next argument. The translator has to look there to tell a drag from a hover.
    const QMouseEvent rightDrag(QEvent::MouseMove, at, at, Qt::NoButton, Qt::RightButton,
                                Qt::NoModifier);
    EXPECT_FALSE(QtEventTranslator::mouseEvent(rightDrag, 0, 100).has_value());
    const QMouseEvent middle(QEvent::MouseButtonPress, at, at, Qt::MiddleButton, Qt::MiddleButton,
                             Qt::NoModifier);
    EXPECT_FALSE(QtEventTranslator::mouseEvent(middle, 0, 100).has_value());
    // With no button held a move yields nothing, so hovering does not arrive through mouseEvent.
    const QMouseEvent hover(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(QtEventTranslator::mouseEvent(hover, 0, 100).has_value());
    // The same move as the hover above, except that the left button is held, which turns it into a
    // drag.
    const QMouseEvent drag(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(QtEventTranslator::mouseEvent(drag, 0, 100)->type,
              ui::MouseEvent::Type::leftMouseDragged);
}

TEST(QtEventTranslatorTest, ScrollsCarryLineAndPreciseDeltasAndTheirPhases) {
    const QPointF at(40, 10);
    struct Case {
        QPoint pixels;
        QPoint angle;
        Qt::ScrollPhase qtPhase;
        ui::ScrollEvent::Phase phase;
        // Kept apart from phase so that a receiver can tell fingers on the trackpad from the
        // coasting afterwards: ScrollMomentum sets this one to changed and leaves phase at none.
        ui::ScrollEvent::Phase momentum;
    };
    const Case cases[] = {
        // A trackpad: precise deltas in points, with a gesture phase.
        {{-12, 3},
         {-96, 24},
         Qt::ScrollBegin,
         ui::ScrollEvent::Phase::began,
         ui::ScrollEvent::Phase::none},
        {{-12, 3},
         {-96, 24},
         Qt::ScrollUpdate,
         ui::ScrollEvent::Phase::changed,
         ui::ScrollEvent::Phase::none},
        {{-12, 3},
         {-96, 24},
         Qt::ScrollMomentum,
         ui::ScrollEvent::Phase::none,
         ui::ScrollEvent::Phase::changed},
        {{0, 0},
         {0, 0},
         Qt::ScrollEnd,
         ui::ScrollEvent::Phase::ended,
         ui::ScrollEvent::Phase::none},
    };
    for (const Case& c : cases) {
        const QWheelEvent wheel(at, at, c.pixels, c.angle, Qt::NoButton, Qt::NoModifier, c.qtPhase,
                                false);
        const ui::ScrollEvent event = QtEventTranslator::scrollEvent(wheel, 3, 100);
        EXPECT_EQ(event.phase, c.phase);
        EXPECT_EQ(event.momentumPhase, c.momentum);
        EXPECT_EQ(event.scrollingDeltaX, c.pixels.x());
        // Qt counts wheel angles in eighths of a degree, and 120 of them make one notch. An angle
        // of 24 is therefore 24 / 120 = 0.2 lines, while the precise delta above is the pixel
        // value unscaled.
        EXPECT_EQ(event.deltaY, c.angle.y() / 120.0);
        EXPECT_EQ(event.locationInWindow, (base::Point{40, 90}));
        EXPECT_EQ(event.timestamp, 3);
    }
    // A classic wheel: a notch is one line, no phase, no precise deltas.
    const QWheelEvent notch(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
    // The wheel has no pixel delta, so scrollingDeltaY falls back to lines: -120 / 120 = -1.
    // Receivers must look at hasPreciseScrollingDeltas before reading the value as points.
    const ui::ScrollEvent wheel = QtEventTranslator::scrollEvent(notch, 0, 100);
    EXPECT_FALSE(wheel.hasPreciseScrollingDeltas);
    EXPECT_EQ(wheel.scrollingDeltaY, -1);
    EXPECT_EQ(wheel.phase, ui::ScrollEvent::Phase::none);
}

TEST(QtEventTranslatorTest, BareModifierKeysBecomeTheNewSetOfHeldModifiers) {
    // The event reports no modifiers although Alt is going down. The translator must add the
    // pressed key's own flag to the reported set, or the option key would be missing.
    const QKeyEvent optionDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    const auto down = QtEventTranslator::flagsChangedEvent(optionDown, 1);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->type, ui::KeyEvent::Type::flagsChanged);
    EXPECT_TRUE(down->modifiers.option);
    // The opposite case: Alt is being released but is still in the reported set. Its flag must be
    // removed, while Shift, which is still held, must survive.
    const QKeyEvent optionUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier | Qt::ShiftModifier);
    const auto up = QtEventTranslator::flagsChangedEvent(optionUp, 2);
    ASSERT_TRUE(up.has_value());
    EXPECT_FALSE(up->modifiers.option);
    EXPECT_TRUE(up->modifiers.shift);
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(QtEventTranslator::flagsChangedEvent(letter, 0).has_value());
}

TEST(QtScreenSpaceTest, ConvertsBetweenTopLeftAndBottomLeftSpaces) {
    // A primary screen 900 high: Qt's top edge y 0 is the system's y 900.
    const QtScreenSpace space(900);
    // A point flips as 900 - y. A rectangle's origin moves from its top edge to its bottom edge,
    // so its height counts too: 900 - (y + height), which gives 900 - (300 + 1080) = -480 for the
    // second screen below.
    EXPECT_EQ(space.fromQt(QPointF(10, 0)), (base::Point{10, 900}));
    EXPECT_EQ(space.fromQt(QRectF(0, 0, 1440, 900)), base::Rect::make(0, 0, 1440, 900));
    // The menu-bar strip at Qt's top is the top of the system's frame.
    EXPECT_EQ(space.fromQt(QRectF(0, 25, 1440, 875)), base::Rect::make(0, 0, 1440, 875));
    // A second screen to the right and lower down in Qt's space hangs below y 0.
    EXPECT_EQ(space.fromQt(QRectF(1440, 300, 1920, 1080)),
              base::Rect::make(1440, -480, 1920, 1080));
    // Both directions use the same flip, so applying them in turn restores the input: y 200 with
    // height 400 becomes 900 - 600 = 300, and 900 - 700 gives 200 again.
    const base::Rect r = base::Rect::make(100, 200, 300, 400);
    EXPECT_EQ(space.fromQt(space.toQt(r)), r);
    EXPECT_EQ(space.toQt(space.fromQt(QPointF(3, 4))), QPointF(3, 4));
}

} // namespace
} // namespace velmora::qt
