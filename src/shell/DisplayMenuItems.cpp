/*
 * Appends the sort submenu and the two stepper rows to a menu the caller supplies. A sort choice
 * travels as text through the shared action target, while a stepper calls the weakly held host
 * itself. Check mark and starting values are read from the snapshot during building, so a later
 * preference change does not reach a menu already made.
 */
#include "shell/DisplayMenuItems.h"

#include "base/Localized.h"
#include "core/model/AccessibilityIdentifier.h"
#include "core/model/SortMode.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuStepper.h"
#include "shell/MenuActionTarget.h"

#include <any>
#include <string>

namespace velmora::shell {
namespace {

std::string_view sortTitle(core::SortMode mode) {
    switch (mode) {
    case core::SortMode::custom:
        return "Custom";
    case core::SortMode::name:
        return "Name";
    case core::SortMode::dateAdded:
        return "Date Added";
    case core::SortMode::lastOpened:
        return "Last Opened";
    }
    // Reached only by a value outside the cases above; the switch has no default, so compilers
    // that check enum switches can point out a mode left without a title.
    return {};
}

std::shared_ptr<const ui::Menu> sortMenu(const SettingsSnapshot& snapshot,
                                         const std::shared_ptr<const MenuActionTarget>& target) {
    auto menu = std::make_shared<ui::Menu>(base::localized("Sort By"));
    for (const core::SortMode mode : core::allSortModes()) {
        // The item keeps the mode's stored text, read back (and checked) when it is chosen.
        std::any representedObject = std::string(core::toString(mode));
        // The callback shares ownership of `target`, so the target outlives the caller's own
        // pointer for as long as the item keeps its action.
        ui::Menu::Item& item =
            menu->addItem(base::localized(sortTitle(mode)),
                          [target, representedObject] { target->chooseSort(representedObject); });
        item.checked = snapshot.preferences.sortMode == mode;
    }
    return menu;
}

// `title` is the English text and is localized here, so callers must not localize it first;
// `identifier` is not translated.
std::shared_ptr<ui::MenuStepper> gridStepper(std::string_view title, std::int64_t value,
                                             std::int64_t minimum, std::int64_t maximum,
                                             std::string_view identifier,
                                             PreferenceField<std::int64_t> field,
                                             base::WeakPtr<SettingsHost> host) {
    return std::make_shared<ui::MenuStepper>(
        base::localized(title), value, minimum, maximum, true,
        core::accessibilityIdentifier(identifier), [host, field](std::int64_t next) {
            // Looked up at each step, since the menu may outlive the host.
            if (SettingsHost* live = host.get()) {
                live->changePreferences(settingField(field, next));
            }
        });
}

} // namespace

void DisplayMenuItems::add(ui::Menu& menu, const SettingsSnapshot& snapshot,
                           const std::shared_ptr<const MenuActionTarget>& target,
                           const base::WeakPtr<SettingsHost>& host) {
    menu.addSubmenu(sortMenu(snapshot, target));
    menu.addSeparator();
    const core::PreferencesDocument& preferences = snapshot.preferences;
    // Value, minimum and maximum are neighbouring integers of one type, so swapping two of them
    // would still compile.
    menu.addStepper(gridStepper("Columns", preferences.gridColumns, 4, 12, "menu.columns",
                                preferenceFields::gridColumns, host));
    menu.addStepper(gridStepper("Rows", preferences.gridRows, 3, 8, "menu.rows",
                                preferenceFields::gridRows, host));
}

} // namespace velmora::shell
