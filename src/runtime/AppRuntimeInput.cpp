// The runtime's faces of its input, preferences and status texts, whose work is done by the
// input wiring, the preferences changer and the status texts.
#include "runtime/AppRuntime.h"

#include "runtime/StatusTexts.h"

namespace velmora::runtime {

// Hands over plain pointers to what loadDocuments() and makeLauncher() built, so it must run after
// both; earlier, the changer would be given nulls.
void AppRuntime::attachPreferences() {
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    preferences_->attach(PreferencesChanges::Parts{
        .services = documents_.services.get(),
        .store = documents_.preferencesStore.get(),
        .coordinator = documents_.coordinator.get(),
        .viewController = launcher_.viewController.get(),
        .catalog = &catalogRefresh_,
        .reapplyInput =
            [self] {
                if (!self) {
                    return;
                }
                // The lifecycle controller can be absent. The entry triggers are applied either
                // way, so a preference change reaches them even when there is no lifecycle to
                // update.
                if (input::InputLifecycleController* lifecycle = self->input_->lifecycle()) {
                    lifecycle->applyCurrentPreferences();
                }
                self->input_->applyEntries();
            },
    });
}

// Not a coroutine itself: it passes on the changer's task, so the caller awaits that work directly
// and receives its errors.
base::Task<void> AppRuntime::updatePreferences(PreferencesChanges::Change change) {
    return preferences_->updatePreferences(std::move(change));
}

void AppRuntime::applyDisplayPreferences() {
    preferences_->applyDisplayPreferences();
}

std::optional<std::string> AppRuntime::statusText() const {
    return StatusTexts::statusText(*this);
}

std::optional<std::string> AppRuntime::inputStatusText() const {
    return StatusTexts::inputStatusText(*this);
}

// Like the two texts above, worked out from the runtime's state at each call; no copy is kept here
// that could go stale.
std::string AppRuntime::diagnosticsSummary() const {
    return StatusTexts::diagnosticsSummary(*this);
}

void AppRuntime::recordDiagnostics(const std::string& event,
                                   const std::optional<std::string>& note) {
    input_->recordDiagnostics(event, note);
}

} // namespace velmora::runtime
