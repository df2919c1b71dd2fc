/*
 * Builds a menu's rows by appending filled-in items to one vector, in the order of the calls. The
 * adders that answer an item hand out a reference into that vector, and a later append may
 * reallocate it, so finish setting up one row before adding the next.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/MenuStepper.h"

#include <utility>

namespace velmora::ui {

Menu::Item& Menu::addItem(std::string title, std::function<void()> action, bool enabled) {
    Item item;
    item.title = std::move(title);
    item.action = std::move(action);
    item.enabled = enabled;
    return items_.emplace_back(std::move(item));
}

void Menu::addSeparator() {
    Item item;
    item.enabled = false;
    item.isSeparator = true;
    items_.push_back(std::move(item));
}

Menu::Item& Menu::addSubmenu(std::shared_ptr<const Menu> submenu) {
    Item item;
    // The title is read before the move below empties the pointer; a null submenu gives an empty
    // title.
    item.title = submenu ? submenu->title() : std::string();
    item.submenu = std::move(submenu);
    return items_.emplace_back(std::move(item));
}

Menu::Item& Menu::addStepper(std::shared_ptr<MenuStepper> stepper) {
    Item item;
    // A snapshot: the row does not follow the stepper if its enabled state differs later.
    item.enabled = stepper && stepper->isEnabled();
    item.stepper = std::move(stepper);
    return items_.emplace_back(std::move(item));
}

} // namespace velmora::ui
