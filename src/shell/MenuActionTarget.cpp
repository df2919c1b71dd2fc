/*
 * Forwards each menu choice to a host looked up at that moment. The actions are const because they
 * change only the host, which lets items share one target through a pointer to const.
 */
#include "shell/MenuActionTarget.h"

#include "core/model/SortMode.h"

#include <string>

namespace velmora::shell {

void MenuActionTarget::showSettings() const {
    if (SettingsHost* host = host_.get()) {
        host->showSettings();
    }
}

void MenuActionTarget::restart() const {
    if (SettingsHost* host = host_.get()) {
        host->restartProduct();
    }
}

void MenuActionTarget::quit() const {
    if (SettingsHost* host = host_.get()) {
        host->quit();
    }
}

void MenuActionTarget::checkForUpdates() const {
    if (SettingsHost* host = host_.get()) {
        host->checkForUpdates();
    }
}

void MenuActionTarget::chooseSort(const std::any& representedObject) const {
    SettingsHost* host = host_.get();
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing.
    const auto* text = std::any_cast<std::string>(&representedObject);
    if (host == nullptr || text == nullptr) {
        return;
    }
    // Text that names no mode leaves the preference unchanged.
    if (const auto mode = core::sortModeFromString(*text)) {
        host->changePreferences(settingField(preferenceFields::sortMode, *mode));
    }
}

} // namespace velmora::shell
