#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::ui {

class MenuStepper;

// A list of commands shown as a pop-up menu or as the status item's menu: titled items that run
// an action when chosen, separator lines, submenus, and stepper rows that change a number while
// the menu stays open. A value; a window shows it (Window::popUpMenu). Main thread.
class Menu {
public:
    struct Item {
        std::string title;
        std::function<void()> action;
        bool enabled = true;
        bool isSeparator = false;
        // The character that chooses the item with the command modifier (Control here); empty
        // for none.
        std::string keyEquivalent = {};
        bool checked = false;                           // shows a check mark
        std::shared_ptr<const Menu> submenu = nullptr;  // opens a submenu instead of acting
        std::shared_ptr<MenuStepper> stepper = nullptr; // a stepper row in place of a title
    };

    // An untitled menu.
    Menu() = default;
    // A menu titled `title` (the title a submenu shows in its parent).
    explicit Menu(std::string title) : title_(std::move(title)) {}

    // Appends an item titled `title` that runs `action` when chosen (a disabled one cannot be);
    // answers it for further settings.
    Item& addItem(std::string title, std::function<void()> action, bool enabled = true);
    // Appends a separator line.
    void addSeparator();
    // Appends an item titled with the submenu's title that opens `submenu`.
    Item& addSubmenu(std::shared_ptr<const Menu> submenu);
    // Appends a row showing `stepper`.
    Item& addStepper(std::shared_ptr<MenuStepper> stepper);

    const std::string& title() const { return title_; }
    // The items, top to bottom.
    const std::vector<Item>& items() const { return items_; }

private:
    std::string title_ = {};
    std::vector<Item> items_;
};

} // namespace velmora::ui
