#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora::presentation {

// The confirmation the launcher asks for before an application goes to the Trash. Every text
// is plain text: the name in `message` comes from the application's bundle and must never be
// read as markup.
struct DeletionPrompt {
    std::string message;         // "Delete “Name”?"
    std::string informativeText; // what deleting does
    std::string confirmTitle;    // the first button
    std::string confirmIdentifier;
    std::string cancelTitle; // the second button, chosen by Escape
    std::string cancelIdentifier;

    friend bool operator==(const DeletionPrompt&, const DeletionPrompt&) = default;
};

// What deleting from the launcher asks of the application around it (the runtime gives it):
// the confirmation, and which process is in front for the diagnostics.
class DeletionConfirming {
public:
    virtual ~DeletionConfirming() = default;

    // Shows `prompt` above the launcher without blocking (no nested event loop) and calls
    // `answer` once, later, with true when the user chose the first button and false for the
    // second or Escape. Keys typed before the prompt is on screen must not answer it.
    virtual void confirmDeletion(const DeletionPrompt& prompt,
                                 std::function<void(bool confirmed)> answer) = 0;
    // The process of the frontmost application, if there is one, and this program's own.
    virtual std::optional<std::int64_t> frontmostProcessID() const = 0;
    virtual std::int64_t ownProcessID() const = 0;
};

} // namespace velmora::presentation
