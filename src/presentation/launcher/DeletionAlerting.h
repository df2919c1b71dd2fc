#pragma once

#include "presentation/launcher/DeletionConfirming.h"

#include <functional>

namespace velmora::presentation {

// The platform's alert that puts the deletion question to the user. The runtime's confirmer
// shows it, keeping the launcher up around it and telling who is in front.
class DeletionAlerting {
public:
    virtual ~DeletionAlerting() = default;

    // Shows `prompt` in plain text above the launcher window without blocking (no nested event
    // loop), and calls `answer` once, later: true for the first button, false for the second,
    // Escape or closing the alert. Keys typed before the alert is on screen never answer it.
    // An alert still open when this object goes is closed unanswered.
    virtual void showDeletionAlert(const DeletionPrompt& prompt,
                                   std::function<void(bool confirmed)> answer) = 0;
};

} // namespace velmora::presentation
