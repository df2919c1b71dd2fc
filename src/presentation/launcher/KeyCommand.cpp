/*
 * Turns one key event into a command through a chain of tests in which the first match wins.
 * Arrows are settled first by key code, then the control keys by their characters, and what is
 * left becomes search text if anything typable remains. Text is decoded from UTF-8 one code point
 * at a time, and the same decoder serves the filter and the test for special keys. No state is
 * kept between events.
 */
#include "presentation/launcher/KeyCommand.h"

#include <cstdint>

namespace velmora::presentation {
namespace {

constexpr char32_t kFunctionKeysFirst = 0xF700;
constexpr char32_t kFunctionKeysLast = 0xF8FF;

// The code point starting at `text[i]` and its length in bytes; an ill-formed byte stands for
// itself (and is dropped by the caller).
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0x80) {
        return {0xFFFD, 1};
    }
    if (i + length > text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) {
            return {0xFFFD, 1};
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    return {value, length};
}

bool isTypable(char32_t c) {
    // U+FFFD is the decoder's mark for bad input, so rejecting it drops those bytes; a real U+FFFD
    // in the text goes with them.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD) {
        return false;
    }
    return c < kFunctionKeysFirst || c > kFunctionKeysLast;
}

// A key the platform reports by a function-key code point: arrows, Home, End, Page Up and Down,
// forward Delete, the F keys.
bool isSpecialKey(std::string_view characters) {
    if (characters.empty()) {
        return false;
    }
    // Only the first code point is examined.
    const char32_t c = decode(characters, 0).first;
    return c >= kFunctionKeysFirst && c <= kFunctionKeysLast;
}

} // namespace

std::string typableText(std::string_view characters) {
    std::string result;
    for (std::size_t i = 0; i < characters.size();) {
        const auto [c, length] = decode(characters, i);
        if (isTypable(c)) {
            result.append(characters.substr(i, length));
        }
        // The length is at least 1 even for bad input, so the loop always ends.
        i += length;
    }
    return result;
}

KeyCommand KeyCommand::of(const ui::KeyEvent& event) {
    KeyCommand command;
    const bool commandHeld = event.modifiers.command;
    const bool isLeft = event.keyCode == ui::keyCode::leftArrow;
    const bool isRight = event.keyCode == ui::keyCode::rightArrow;
    const bool isArrow = isLeft || isRight || event.keyCode == ui::keyCode::upArrow ||
                         event.keyCode == ui::keyCode::downArrow;
    const std::string& characters = event.charactersIgnoringModifiers;
    if (commandHeld && (isLeft || isRight)) {
        command.kind = Kind::turnPage;
        command.pageDelta = isLeft ? -1 : 1;
        return command;
    }
    // Comes after the page turn and before the plain arrows: Command with up, down or a function
    // key stays unhandled instead of moving the focus.
    if (commandHeld && (isArrow || isSpecialKey(characters))) {
        return command;
    }
    if (isArrow) {
        command.kind = Kind::moveFocus;
        command.direction = isLeft                                  ? FocusDirection::left
                            : isRight                               ? FocusDirection::right
                            : event.keyCode == ui::keyCode::upArrow ? FocusDirection::up
                                                                    : FocusDirection::down;
        return command;
    }
    // These are matched before the modifier test below, so they keep their meaning with modifiers
    // held.
    if (characters == "\r" || characters == "\x03") {
        command.kind = Kind::returnKey;
    } else if (characters == "\x1b") {
        command.kind = Kind::escape;
    } else if (characters == "\x7f") {
        command.kind = Kind::deleteBackward;
    } else if (characters == "\t") {
        command.kind = Kind::tab;
    } else if (characters.empty() || event.modifiers.hasCommandLikeModifier()) {
        // Shortcuts are not the launcher's to take.
    } else if (std::string text = typableText(event.characters); !text.empty()) {
        command.kind = Kind::type;
        command.text = std::move(text);
    }
    return command;
}

} // namespace velmora::presentation
