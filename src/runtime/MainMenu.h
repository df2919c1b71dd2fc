#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora::runtime {

// The application's main menu as a model: an application menu of the delegate's commands and
// Quit, and an Edit menu whose commands the focused view carries out. Whatever shows menus on
// this desktop presents it; Command is Control here. Titles are localised. A value.
struct MainMenu {
    struct Item {
        std::string title = {};
        std::string keyEquivalent = {};         // with Command; empty: none
        bool withShift = false;                 // the key equivalent also needs Shift
        std::function<void()> action = nullptr; // a command of the application
        std::string responderAction = {};       // or what the focused view is asked to do
        bool isSeparator = false;
    };

    // What the application menu's commands do.
    struct Commands {
        std::function<void()> showPalisor = nullptr;
        std::function<void()> showSettings = nullptr;
        std::function<void()> showGestureStatus = nullptr;
        std::function<void()> quit = nullptr;
    };

    // The menu with `commands`.
    static MainMenu make(Commands commands);

    std::vector<Item> applicationMenu = {};
    std::string editTitle = {};
    std::vector<Item> editMenu = {};
};

} // namespace velmora::runtime
