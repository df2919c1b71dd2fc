#include "runtime/DeletionConfirmer.h"

#include "presentation/display/ForegroundContext.h"
#include "presentation/launcher/DeletionAlerting.h"

#include <memory>
#include <utility>

namespace velmora::runtime {

DeletionConfirmer::DeletionConfirmer(presentation::DeletionAlerting& alert,
                                     presentation::ForegroundContext& foreground,
                                     HoldStarter beginHold)
    : alert_(alert), foreground_(foreground), beginHold_(std::move(beginHold)) {}

void DeletionConfirmer::confirmDeletion(const presentation::DeletionPrompt& prompt,
                                        std::function<void(bool confirmed)> answer) {
    // The answer may come after this object and the window controller are gone: it holds
    // neither, only the hold, which holds the controller weakly.
    auto hold = std::make_shared<presentation::SystemDialogHold>(
        beginHold_ ? beginHold_() : presentation::SystemDialogHold{});
    alert_.showDeletionAlert(prompt, [hold, answer = std::move(answer)](bool confirmed) {
        // The launcher takes the focus back before the deletion goes on.
        hold->end();
        if (answer) {
            answer(confirmed);
        }
    });
}

std::optional<std::int64_t> DeletionConfirmer::frontmostProcessID() const {
    const std::optional<presentation::ForegroundContext::Application> front =
        foreground_.frontmost();
    return front ? std::optional<std::int64_t>(front->processIdentifier) : std::nullopt;
}

std::int64_t DeletionConfirmer::ownProcessID() const {
    return foreground_.ownPID();
}

} // namespace velmora::runtime
