/*
 * Runs preference changes one at a time and carries the result to input, coordinator and grid. A
 * change waits for its predecessor, edits a copy of the effective preferences, and is checked and
 * saved before the copy becomes effective. Listeners are told after input and display have been
 * re-applied, so they see the finished state. The coroutines hold a weak reference to the changer
 * and test it after waiting, since it may be destroyed meanwhile. A counter lets a newer display
 * update cancel one still waiting for app dates.
 */
#include "runtime/PreferencesChanges.h"

#include "base/Localized.h"
#include "base/NumberFormat.h"
#include "base/TaskCompletion.h"
#include "coordinator/AppServices.h"
#include "coordinator/LayoutCoordinator.h"
#include "core/model/PreferencesDocumentJson.h"
#include "presentation/launcher/LauncherViewController.h"
#include "runtime/CatalogRefresher.h"
#include "runtime/ErrorDescription.h"
#include "storage/PreferencesStore.h"

#include <exception>
#include <map>
#include <set>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

namespace {

constexpr std::string_view kNotSaved =
    "Settings could not be saved; the previous settings stay in effect.";
constexpr std::string_view kAppliesUntilQuit =
    "Settings could not be saved; the change applies until Velmora quits.";

// The change itself was already started by updatePreferences; this task just waits for it, so the
// queue does not depend on the caller.
base::Task<void> completionOf(base::TaskHandle<void> change) {
    co_await base::TaskCompletion<void>(std::move(change));
}

// A value as the changed-fields text prints it; nothing for a value that is not there.
std::optional<std::string> valueText(const base::Json& value) {
    // Without a text the field is left out of fieldTexts, and the log shows "-" for it.
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_object()) {
        std::string text;
        // Nested objects become a flat list: pinch off and hotkey on print as "hotkey:1,pinch:0".
        // A null inside an object keeps its key with nothing after the colon.
        for (const auto& [key, inner] : value.items()) { // in ascending key order
            text += (text.empty() ? "" : ",") + key + ":" + valueText(inner).value_or("");
        }
        return text;
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "1" : "0";
    }
    // Tested before the signed case, because is_number_integer() is also true for unsigned values
    // and reading a very large one as int64 would change it.
    if (value.is_number_unsigned()) {
        return base::numberFormat::decimal(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return base::numberFormat::decimal(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return base::numberFormat::shortest(value.get<double>());
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

std::map<std::string, std::string> fieldTexts(const core::PreferencesDocument& document) {
    std::map<std::string, std::string> texts;
    base::Json json;
    try {
        json = core::toJson(document);
    } catch (const std::exception&) {
        return texts; // a document that cannot be encoded has no fields
    }
    for (const auto& [key, value] : json.items()) {
        if (std::optional<std::string> text = valueText(value)) {
            texts.emplace(key, std::move(*text));
        }
    }
    return texts;
}

bool isDateSort(core::SortMode sort) {
    return sort == core::SortMode::dateAdded || sort == core::SortMode::lastOpened;
}

// Whether `changed` differs from `old` only by entry switches turned off.
bool onlySwitchesEntriesOff(const core::PreferencesDocument& old,
                            const core::PreferencesDocument& changed) {
    // With the old entries put back, a difference that remains lies outside the entry switches and
    // makes the answer false.
    core::PreferencesDocument withOldEntries = changed;
    withOldEntries.entries = old.entries;
    // Pinch going from on to off passes; from off to on fails, even when another switch goes off
    // in the same change.
    const auto turnedOn = [](bool before, bool after) { return !before && after; };
    return withOldEntries == old && !turnedOn(old.entries.pinch, changed.entries.pinch) &&
           !turnedOn(old.entries.launchpadKey, changed.entries.launchpadKey) &&
           !turnedOn(old.entries.hotkey, changed.entries.hotkey) &&
           !turnedOn(old.entries.hotCorner, changed.entries.hotCorner);
}

} // namespace

PreferencesChanges::PreferencesChanges(base::Executor& mainExecutor,
                                       diagnostics::DiagnosticSink log)
    : mainExecutor_(mainExecutor), log_(std::move(log)) {}

std::string PreferencesChanges::changedPreferenceFields(const core::PreferencesDocument& from,
                                                        const core::PreferencesDocument& to) {
    const std::map<std::string, std::string> before = fieldTexts(from);
    const std::map<std::string, std::string> after = fieldTexts(to);
    // The union of both key sets, so that a field present on one side alone is reported too; the
    // set also puts the fields in ascending order.
    std::set<std::string> keys;
    for (const auto& [key, text] : before) {
        keys.insert(key);
    }
    for (const auto& [key, text] : after) {
        keys.insert(key);
    }
    std::string result;
    for (const std::string& key : keys) {
        const auto old = before.find(key);
        const auto now = after.find(key);
        const std::string oldText = old == before.end() ? "-" : old->second;
        const std::string newText = now == after.end() ? "-" : now->second;
        // The first comparison separates a missing field from one whose text happens to be "-".
        // With gridColumns 7 before and 8 after, the texts differ and "gridColumns=7→8" is
        // appended.
        if ((old == before.end()) == (now == after.end()) && oldText == newText) {
            continue;
        }
        result += (result.empty() ? "" : " ") + key + "=" + oldText + "→" + newText;
    }
    return result;
}

base::Task<void> PreferencesChanges::updatePreferences(Change change) {
    // Chained now, so that changes keep the order they were asked for in.
    base::TaskHandle<void> run = base::startTask(
        mainExecutor_, changeAfter(weakFactory_.weak(), lastChange_, std::move(change)));
    // The next call waits on this handle: if B is asked for while A is saving, B starts from the
    // preferences A left in effect.
    lastChange_ = run;
    return completionOf(std::move(run));
}

// Static, with a weak reference, because the changer may be gone by the time the predecessor
// finishes; the change is then dropped.
base::Task<void> PreferencesChanges::changeAfter(Weak self,
                                                 std::optional<base::TaskHandle<void>> predecessor,
                                                 Change change) {
    co_await base::TaskCompletion<void>(std::move(predecessor));
    if (!self) {
        co_return;
    }
    co_await performChange(self, std::move(change));
}

base::Task<void> PreferencesChanges::performChange(Weak self, Change change) {
    // A copy, so the save and the steps after it use the same services and store even if attach()
    // replaces the parts during the wait.
    const Parts parts = self->parts_;
    if (parts.services == nullptr || parts.store == nullptr) {
        co_return;
    }
    const core::PreferencesDocument old = parts.services->effectivePreferences();
    core::PreferencesDocument changed = old;
    try {
        // The edit works on a copy, so a change that throws halfway leaves the effective
        // preferences untouched.
        change(changed);
    } catch (...) {
        self->log_(DiagnosticCategory::error,
                   "preferences change rejected: " + errorDescription(std::current_exception()));
        co_return;
    }
    // Nothing is saved, logged or announced for a change without effect, and the earlier status
    // message stays.
    if (changed == old) {
        co_return;
    }
    try {
        // Called for its exception; the document is saved as the change left it.
        changed.validated();
    } catch (...) {
        self->log_(DiagnosticCategory::error,
                   "preferences change rejected: " + errorDescription(std::current_exception()));
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await parts.store->save(changed);
    } catch (...) {
        // Kept until after the handler, so that the test of `self` below covers success and
        // failure alike before members are used.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (!failure) {
        // Must come before reapply(), which reads the preferences back from the services.
        parts.services->setEffectivePreferences(changed);
        self->statusMessage_.reset();
        self->log_(DiagnosticCategory::system,
                   "preferences saved " + changedPreferenceFields(old, changed));
        self->reapply();
        self->announce();
        co_return;
    }
    self->log_(DiagnosticCategory::error, "preferences not saved: " + errorDescription(failure));
    // The default for a failed save; it is replaced below when the change takes effect regardless.
    self->statusMessage_ = base::localized(kNotSaved);
    // The new document becomes effective although the store did not take it. Later changes build
    // on it, so the next successful save also writes the switch that is off.
    if (onlySwitchesEntriesOff(old, changed)) {
        // Switching a trigger off must work even when it cannot be remembered.
        parts.services->setEffectivePreferences(changed);
        self->statusMessage_ = base::localized(kAppliesUntilQuit);
        self->reapply();
    }
    self->announce();
}

void PreferencesChanges::reapply() {
    if (parts_.reapplyInput) {
        parts_.reapplyInput();
    }
    applyDisplayPreferences();
}

void PreferencesChanges::announce() {
    if (onPreferencesChanged) {
        // Called through a copy, so a handler may replace or clear onPreferencesChanged without
        // destroying the function that is running.
        const auto handler = onPreferencesChanged;
        handler();
    }
}

void PreferencesChanges::applyDisplayPreferences() {
    if (parts_.services == nullptr) {
        return;
    }
    const core::PreferencesDocument& preferences = parts_.services->effectivePreferences();
    if (parts_.coordinator != nullptr) {
        // The capacity is the number of cells: 7 columns and 5 rows give 35.
        parts_.coordinator->setMainScreenCapacity(preferences.gridColumns * preferences.gridRows);
    }
    // Raised on every call that gets this far, which makes an applyAfterDates still waiting with
    // an older token give up.
    const std::uint64_t token = ++displayApplyToken_;
    const bool dateSort = isDateSort(preferences.sortMode);
    // Waiting makes sense only with a snapshot whose dates are still to be loaded; otherwise the
    // options are applied at once and the dates are refreshed afterwards.
    if (dateSort && parts_.catalog != nullptr && !parts_.catalog->appDatesLoaded() &&
        parts_.catalog->currentSnapshot()) {
        base::startTask(mainExecutor_, applyAfterDates(weakFactory_.weak(), token));
        return;
    }
    applyDisplayOptionsNow();
    if (dateSort && parts_.catalog != nullptr) {
        base::startTask(mainExecutor_, parts_.catalog->refreshAppDates());
    }
}

base::Task<void> PreferencesChanges::applyAfterDates(Weak self, std::uint64_t token) {
    CatalogRefresher* const catalog = self->parts_.catalog;
    co_await catalog->refreshAppDates();
    // A task holding token 4 does nothing once another call has raised the counter to 5; that call
    // applies the display itself.
    if (self && self->displayApplyToken_ == token) {
        self->applyDisplayOptionsNow();
    }
}

// Reads the preferences at the time of the call, so an update that waited for dates pushes the
// current values, not those from when it was queued.
void PreferencesChanges::applyDisplayOptionsNow() {
    if (parts_.viewController == nullptr || parts_.services == nullptr) {
        return;
    }
    const core::PreferencesDocument& preferences = parts_.services->effectivePreferences();
    parts_.viewController->applyDisplayOptions(presentation::DisplayOptions{
        core::GridSize{preferences.gridColumns, preferences.gridRows}, preferences.sortMode,
        preferences.hideNames});
}

} // namespace velmora::runtime
