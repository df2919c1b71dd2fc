/*
 * Maps input preferences to their stored text and back. Reading compares against toString, so each
 * spelling exists in one place only.
 */
#include "core/model/PreferredInput.h"

namespace velmora::core {

std::string_view toString(PreferredInput input) {
    switch (input) {
    case PreferredInput::automatic:
        return "automatic";
    case PreferredInput::systemEvents:
        return "systemEvents";
    case PreferredInput::multitouch:
        return "multitouch";
    }
    return {};
}

std::optional<PreferredInput> preferredInputFromString(std::string_view text) {
    // A new case has to join this list as well as the switch, or its text could be written but not
    // read back.
    for (const PreferredInput input :
         {PreferredInput::automatic, PreferredInput::systemEvents, PreferredInput::multitouch}) {
        if (toString(input) == text) {
            return input;
        }
    }
    return std::nullopt;
}

} // namespace velmora::core
