#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora::ui {

// A list of commands shown as a pop-up menu: titled items that run an action when chosen, and
// separator lines. A value; a window shows it (Window::popUpMenu). Main thread.
class Menu {
public:
    struct Item {
        std::string title;
        std::function<void()> action;
        bool enabled = true;
        bool isSeparator = false;
    };

    // Appends an item titled `title` that runs `action` when chosen (a disabled one cannot be).
    void addItem(std::string title, std::function<void()> action, bool enabled = true);
    // Appends a separator line.
    void addSeparator();
    // The items, top to bottom.
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

} // namespace velmora::ui
