#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "core/model/PreferencesDocument.h"
#include "diagnostics/DiagnosticSink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora::coordinator {
class AppServices;
class LayoutCoordinator;
} // namespace velmora::coordinator
namespace velmora::presentation {
class LauncherViewController;
}
namespace velmora::storage {
class PreferencesStore;
}

namespace velmora::runtime {

class CatalogRefresher;

// The one way the user's preferences change: a change is applied to a copy of the effective
// preferences, validated, saved, made effective, logged field by field and re-applied to input
// and display. Changes run one after another, each from the preferences in effect when it
// starts, so that two quick changes of different fields both hold. Main thread; saving is
// awaited on the store.
class PreferencesChanges {
public:
    using Change = std::function<void(core::PreferencesDocument&)>;

    // What a change works with; each part outlives the changer, or is absent.
    struct Parts {
        coordinator::AppServices* services = nullptr;
        storage::PreferencesStore* store = nullptr;
        coordinator::LayoutCoordinator* coordinator = nullptr;
        presentation::LauncherViewController* viewController = nullptr;
        CatalogRefresher* catalog = nullptr;
        // Brings input and the entry triggers in line with the preferences.
        std::function<void()> reapplyInput = nullptr;
    };

    // A changer that runs its work on `mainExecutor` and logs through `log`.
    PreferencesChanges(base::Executor& mainExecutor, diagnostics::DiagnosticSink log);
    PreferencesChanges(const PreferencesChanges&) = delete;
    PreferencesChanges& operator=(const PreferencesChanges&) = delete;

    void attach(Parts parts) { parts_ = std::move(parts); }

    // Queues `change` after every earlier one; completes when it has run. Never throws.
    base::Task<void> updatePreferences(Change change);
    // Pushes the grid size, the order and the names' visibility to the coordinator and the
    // grid; under a date order before any dates are known, the grid waits for them.
    void applyDisplayPreferences();
    // The changed fields between two documents: "gridColumns=7→8 sortMode=custom→name".
    static std::string changedPreferenceFields(const core::PreferencesDocument& from,
                                               const core::PreferencesDocument& to);

    // What the settings surfaces say about the last save; none after a success.
    const std::optional<std::string>& statusMessage() const { return statusMessage_; }
    // Told after every saved change, and after a failed save.
    std::function<void()> onPreferencesChanged = nullptr;

private:
    using Weak = base::WeakPtr<PreferencesChanges>;

    static base::Task<void> changeAfter(Weak self,
                                        std::optional<base::TaskHandle<void>> predecessor,
                                        Change change);
    static base::Task<void> performChange(Weak self, Change change);
    static base::Task<void> applyAfterDates(Weak self, std::uint64_t token);
    void reapply();
    void announce();
    void applyDisplayOptionsNow();

    base::Executor& mainExecutor_;
    diagnostics::DiagnosticSink log_;
    Parts parts_ = {};
    std::optional<base::TaskHandle<void>> lastChange_ = std::nullopt;
    std::optional<std::string> statusMessage_ = std::nullopt;
    std::uint64_t displayApplyToken_ = 0;
    base::WeakPtrFactory<PreferencesChanges> weakFactory_{this};
};

} // namespace velmora::runtime
