#pragma once

#include "presentation/launcher/DeletionConfirming.h"
#include "presentation/window/SystemDialogHold.h"

#include <functional>

namespace velmora::presentation {
class DeletionAlerting;
class ForegroundContext;
} // namespace velmora::presentation

namespace velmora::runtime {

// The confirmation the launcher asks before it moves an application to the Trash: the
// platform's alert, with the launcher held up while the alert is in front (the alert takes the
// focus from the launcher window, which would otherwise read as the user leaving) and given the
// focus back once it is answered. Main thread.
class DeletionConfirmer final : public presentation::DeletionConfirming {
public:
    // Begins the hold; none when there is no launcher window to hold.
    using HoldStarter = std::function<presentation::SystemDialogHold()>;

    // Asks through `alert` and tells the front from `foreground`, both outliving it.
    DeletionConfirmer(presentation::DeletionAlerting& alert,
                      presentation::ForegroundContext& foreground, HoldStarter beginHold);

    DeletionConfirmer(const DeletionConfirmer&) = delete;
    DeletionConfirmer& operator=(const DeletionConfirmer&) = delete;

    void confirmDeletion(const presentation::DeletionPrompt& prompt,
                         std::function<void(bool confirmed)> answer) override;
    std::optional<std::int64_t> frontmostProcessID() const override;
    std::int64_t ownProcessID() const override;

private:
    presentation::DeletionAlerting& alert_;       // not owned
    presentation::ForegroundContext& foreground_; // not owned
    HoldStarter beginHold_;
};

} // namespace velmora::runtime
