/*
 * Turns Qt key, mouse and wheel events into the toolkit's event values, keeping no state between
 * calls. A key press or release is answered by keyEvent or by flagsChangedEvent but not by both,
 * since the two test isModifierKey in opposite senses. Mouse and wheel positions are flipped from
 * Qt's downward y axis to an upward one, which is why those calls need the window's height. The
 * caller supplies the timestamp, and the modifier flags come from the same mapping throughout.
 * Mouse events leave here without a click count; QtHostWindow::deliverMouse sets it.
 */
#include "platform/qt/QtEventTranslator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <array>
#include <utility>

namespace velmora::qt {
namespace {

// One row of the fixed-key table: the Qt key to match, the key code to report, and the UTF-8 text
// used for both character fields.
struct SpecialKey {
    int qtKey = 0;
    std::uint16_t code = 0;
    const char* characters = "";
};

// Keys whose characters are fixed: control characters and the function-key code points.
constexpr std::array kSpecialKeys{
    SpecialKey{Qt::Key_Return, ui::keyCode::returnKey, "\r"},
    SpecialKey{Qt::Key_Enter, ui::keyCode::keypadEnter, "\x03"},
    SpecialKey{Qt::Key_Escape, ui::keyCode::escape, "\x1b"},
    SpecialKey{Qt::Key_Tab, ui::keyCode::tab, "\t"},
    SpecialKey{Qt::Key_Backtab, ui::keyCode::tab, "\x19"},
    SpecialKey{Qt::Key_Backspace, ui::keyCode::deleteBackward, "\x7f"},
    SpecialKey{Qt::Key_Space, ui::keyCode::space, " "},
    SpecialKey{Qt::Key_Delete, 117, "\xEF\x9C\xA8"},                    // U+F728
    SpecialKey{Qt::Key_Up, ui::keyCode::upArrow, "\xEF\x9C\x80"},       // U+F700
    SpecialKey{Qt::Key_Down, ui::keyCode::downArrow, "\xEF\x9C\x81"},   // U+F701
    SpecialKey{Qt::Key_Left, ui::keyCode::leftArrow, "\xEF\x9C\x82"},   // U+F702
    SpecialKey{Qt::Key_Right, ui::keyCode::rightArrow, "\xEF\x9C\x83"}, // U+F703
    SpecialKey{Qt::Key_Home, 115, "\xEF\x9C\xA9"},                      // U+F729
    SpecialKey{Qt::Key_End, 119, "\xEF\x9C\xAB"},                       // U+F72B
    SpecialKey{Qt::Key_PageUp, 116, "\xEF\x9C\xAC"},                    // U+F72C
    SpecialKey{Qt::Key_PageDown, 121, "\xEF\x9C\xAD"},                  // U+F72D
};

// The positions of the letter and digit keys on an ANSI keyboard.
constexpr std::array<std::uint16_t, 26> kLetterCodes{
    0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6};
// Indexed by the digit itself, so Key_0 reads the first entry, 29, and Key_7 reads 26. The codes
// follow the keys' positions and do not rise in step with the digits: 5 is 23 but 6 is 22.
constexpr std::array<std::uint16_t, 10> kDigitCodes{29, 18, 19, 20, 21, 23, 22, 26, 28, 25};

// Decides which of the two key translators answers. Caps Lock counts as a modifier here, so
// keyEvent drops it, and flagsChangedEvent excludes it by name; it therefore produces no event.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta ||
           key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

} // namespace

// Ctrl+Shift in Qt comes out as command plus shift. Qt flags without a counterpart here, such as
// the keypad flag, are dropped.
ui::ModifierFlags QtEventTranslator::modifiers(Qt::KeyboardModifiers modifiers) {
    ui::ModifierFlags flags;
    flags.shift = modifiers.testFlag(Qt::ShiftModifier);
    flags.command = modifiers.testFlag(Qt::ControlModifier);
    flags.control = modifiers.testFlag(Qt::MetaModifier);
    flags.option = modifiers.testFlag(Qt::AltModifier);
    return flags;
}

// Looks the key up in the fixed table first, and falls back to Qt's text with a key code for
// letters and digits. Other keys, such as punctuation, keep the default key code and carry only
// their text.
std::optional<ui::KeyEvent> QtEventTranslator::keyEvent(const QKeyEvent& event, double timestamp) {
    const int key = event.key();
    if (isModifierKey(key)) {
        return std::nullopt;
    }
    ui::KeyEvent result;
    result.type = event.type() == QEvent::KeyRelease ? ui::KeyEvent::Type::keyUp
                                                     : ui::KeyEvent::Type::keyDown;
    result.timestamp = timestamp;
    result.modifiers = modifiers(event.modifiers());
    result.isRepeat = event.isAutoRepeat();
    // The table goes before Qt's text because arrows and similar keys have no text in Qt. The
    // match ignores modifiers, so Shift+Return still reports "\r" in both fields.
    for (const auto& special : kSpecialKeys) {
        if (special.qtKey == key) {
            result.keyCode = special.code;
            result.characters = special.characters;
            result.charactersIgnoringModifiers = special.characters;
            return result;
        }
    }
    result.characters = event.text().toStdString();
    result.charactersIgnoringModifiers = result.characters;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // For Ctrl+C the index is 2, so the key code is 8; Qt's text may be the control character
        // U+0003, while charactersIgnoringModifiers becomes "c", or "C" with Shift held.
        const auto index = static_cast<std::size_t>(key - Qt::Key_A);
        result.keyCode = kLetterCodes[index];
        // With Control held Qt reports a control character; the key's own letter is wanted.
        const char letter = static_cast<char>((result.modifiers.shift ? 'A' : 'a') + index);
        result.charactersIgnoringModifiers = std::string(1, letter);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        result.keyCode = kDigitCodes[static_cast<std::size_t>(key - Qt::Key_0)];
    }
    return result;
}

std::optional<ui::KeyEvent> QtEventTranslator::flagsChangedEvent(const QKeyEvent& event,
                                                                 double timestamp) {
    const int key = event.key();
    // Caps Lock has to leave here, or the default case below would report it as the Meta modifier.
    if (!isModifierKey(key) || key == Qt::Key_CapsLock) {
        return std::nullopt;
    }
    // Qt reports the modifiers of a modifier key's own event inconsistently across platforms:
    // apply the key's change explicitly.
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (key) {
    case Qt::Key_Shift:
        own = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        own = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        own = Qt::AltModifier;
        break;
    // Only Key_Meta and the two Super keys can still reach this case.
    default:
        own = Qt::MetaModifier;
        break;
    }
    Qt::KeyboardModifiers held = event.modifiers();
    // If Ctrl is held and Shift is released, an event that still lists Shift has it cleared here,
    // leaving command alone. On a press the flag is set even if Qt has not listed it yet.
    held.setFlag(own, event.type() != QEvent::KeyRelease);
    ui::KeyEvent result;
    result.type = ui::KeyEvent::Type::flagsChanged;
    result.timestamp = timestamp;
    result.modifiers = modifiers(held);
    return result;
}

std::optional<ui::MouseEvent> QtEventTranslator::mouseEvent(const QMouseEvent& event,
                                                            double timestamp, double windowHeight) {
    ui::MouseEvent result;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double-click event in place of the second press. It is treated as an ordinary
    // press, so that the caller can count clicks beyond two by itself.
    case QEvent::MouseButtonDblClick:
        if (event.button() == Qt::RightButton) {
            result.type = ui::MouseEvent::Type::rightMouseDown;
            break;
        }
        if (event.button() != Qt::LeftButton) {
            return std::nullopt;
        }
        result.type = ui::MouseEvent::Type::leftMouseDown;
        break;
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::RightButton) {
            result.type = ui::MouseEvent::Type::rightMouseUp;
            break;
        }
        if (event.button() != Qt::LeftButton) {
            return std::nullopt;
        }
        result.type = ui::MouseEvent::Type::leftMouseUp;
        break;
    case QEvent::MouseMove:
        // A move has no button of its own in Qt, so the set of held buttons is tested instead.
        // Hovering and drags with only another button held give nothing.
        if (!event.buttons().testFlag(Qt::LeftButton)) {
            return std::nullopt;
        }
        result.type = ui::MouseEvent::Type::leftMouseDragged;
        break;
    default:
        return std::nullopt;
    }
    result.timestamp = timestamp;
    const QPointF position = event.position();
    // In a window 400 high, Qt's y of 30 becomes 370.
    result.locationInWindow = base::Point{position.x(), windowHeight - position.y()};
    result.modifiers = modifiers(event.modifiers());
    return result;
}

ui::ScrollEvent QtEventTranslator::scrollEvent(const QWheelEvent& event, double timestamp,
                                               double windowHeight) {
    // An angle delta of 240 is 2 lines, and a finer wheel's -60 is -0.5; the division is in
    // floating point, so fractions survive.
    constexpr double kAnglePerLine = 120;
    ui::ScrollEvent result;
    result.timestamp = timestamp;
    const QPointF position = event.position();
    result.locationInWindow = base::Point{position.x(), windowHeight - position.y()};
    result.deltaX = event.angleDelta().x() / kAnglePerLine;
    result.deltaY = event.angleDelta().y() / kAnglePerLine;
    // Decides the unit of the scrolling deltas below: pixels when this is true, lines when it is
    // false. Readers of those deltas must check the flag before using them as distances.
    result.hasPreciseScrollingDeltas = !event.pixelDelta().isNull();
    result.scrollingDeltaX =
        result.hasPreciseScrollingDeltas ? event.pixelDelta().x() : result.deltaX;
    result.scrollingDeltaY =
        result.hasPreciseScrollingDeltas ? event.pixelDelta().y() : result.deltaY;
    switch (event.phase()) {
    // Devices that report no phases, such as a plain mouse wheel, leave both phase fields at their
    // defaults.
    case Qt::NoScrollPhase:
        break;
    case Qt::ScrollBegin:
        result.phase = ui::ScrollEvent::Phase::began;
        break;
    case Qt::ScrollUpdate:
        result.phase = ui::ScrollEvent::Phase::changed;
        break;
    case Qt::ScrollEnd:
        result.phase = ui::ScrollEvent::Phase::ended;
        break;
    case Qt::ScrollMomentum:
        result.momentumPhase = ui::ScrollEvent::Phase::changed;
        break;
    }
    result.modifiers = modifiers(event.modifiers());
    return result;
}

} // namespace velmora::qt
