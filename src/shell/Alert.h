#pragma once

#include <string>
#include <vector>

namespace velmora::shell {

// A modal question or notice: a message, an informative text below it and its buttons, the
// first being the default (Return) and a "Cancel" one answering Escape. Texts are shown as
// plain text, never read as markup.
struct Alert {
    std::string messageText = {};
    std::string informativeText = {};
    std::vector<std::string> buttons = {}; // none: a single "OK"

    // The answer of the first button.
    static constexpr int firstButton = 0;
};

} // namespace velmora::shell
