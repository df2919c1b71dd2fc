#pragma once

#include "platform/ui/KeyEvent.h"
#include "presentation/launcher/FocusMovement.h"

#include <string>
#include <string_view>

namespace velmora::presentation {

// What a key pressed on the launcher's grid asks for, before the state it meets is considered.
struct KeyCommand {
    enum class Kind {
        unhandled,      // not the launcher's: the key goes on up the responder chain
        turnPage,       // Command with the left or right arrow: `pageDelta`
        moveFocus,      // an arrow without Command: `direction`
        returnKey,      // Return or Enter
        escape,         //
        deleteBackward, // the Delete key: the search loses its last character
        tab,            // to the search field
        type,           // printable `text` for the search
    };

    Kind kind = Kind::unhandled;
    int pageDelta = 0;
    FocusDirection direction = FocusDirection::right;
    std::string text;

    // The command `event` stands for. The arrows are known by their key, everything else by its
    // characters ignoring modifiers.
    static KeyCommand of(const ui::KeyEvent& event);

    friend bool operator==(const KeyCommand&, const KeyCommand&) = default;
};

// `characters` without what must never be typed into a search: control characters (C0 and C1),
// DEL and the function keys' private code points (U+F700 to U+F8FF).
std::string typableText(std::string_view characters);

} // namespace velmora::presentation
