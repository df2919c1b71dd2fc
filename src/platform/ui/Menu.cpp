#include "platform/ui/Menu.h"

#include <utility>

namespace velmora::ui {

void Menu::addItem(std::string title, std::function<void()> action, bool enabled) {
    items_.push_back(Item{std::move(title), std::move(action), enabled, false});
}

void Menu::addSeparator() {
    items_.push_back(Item{{}, {}, false, true});
}

} // namespace velmora::ui
