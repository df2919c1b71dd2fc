/*
 * Builds the main menu as plain data from the commands handed in. Three small helpers produce the
 * kinds of item: one that runs a function, one that names an action for the focused view, and a
 * dividing line.
 */
#include "runtime/MainMenu.h"

#include "base/Localized.h"

#include <utility>

namespace velmora::runtime {
namespace {

// An item run by the application itself; responderAction stays empty. An empty `action` is passed
// on as it is.
MainMenu::Item command(std::string_view title, std::function<void()> action,
                       std::string keyEquivalent = {}) {
    MainMenu::Item item;
    item.title = base::localized(title);
    item.action = std::move(action);
    item.keyEquivalent = std::move(keyEquivalent);
    return item;
}

// The counterpart of command(): `action` is a name for the focused view, and the item's own
// function stays null.
MainMenu::Item responder(std::string_view title, std::string action, std::string keyEquivalent,
                         bool withShift = false) {
    MainMenu::Item item;
    item.title = base::localized(title);
    item.responderAction = std::move(action);
    item.keyEquivalent = std::move(keyEquivalent);
    item.withShift = withShift;
    return item;
}

MainMenu::Item separator() {
    MainMenu::Item item;
    item.isSeparator = true;
    return item;
}

} // namespace

MainMenu MainMenu::make(Commands commands) {
    MainMenu menu;
    menu.applicationMenu = {
        command("Show Velmora", std::move(commands.showPalisor)),
        command("Settings…", std::move(commands.showSettings), ","),
        command("Gesture Status…", std::move(commands.showGestureStatus)),
        separator(),
        command("Quit Velmora", std::move(commands.quit), "q"),
    };
    menu.editTitle = base::localized("Edit");
    // Undo and Redo share the key "z"; withShift, set for Redo alone, tells them apart.
    menu.editMenu = {
        responder("Undo", "undo:", "z"),
        responder("Redo", "redo:", "z", true),
        separator(),
        responder("Cut", "cut:", "x"),
        responder("Copy", "copy:", "c"),
        responder("Paste", "paste:", "v"),
        responder("Select All", "selectAll:", "a"),
    };
    return menu;
}

} // namespace velmora::runtime
