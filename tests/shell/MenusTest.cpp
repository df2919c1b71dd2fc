// The status item and the launcher's background menu: their items, the sort check mark, the
// stepper rows, and actions that end in the host (or nowhere once it is gone).
#include "platform/ui/Menu.h"
#include "platform/ui/MenuStepper.h"
#include "platform/ui/StatusBar.h"
#include "shell/BackgroundMenuBuilder.h"
#include "shell/MenuActionTarget.h"
#include "shell/ShellTesting.h"
#include "shell/StatusItemController.h"

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

using testing::FakeSettingsHost;

// The items' titles, "-" for a separator and "#" followed by its title for a stepper row.
std::vector<std::string> outline(const ui::Menu& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) {
        // A stepper row takes its title from the stepper and not from the item, so it is told
        // apart before the plain title is used.
        if (item.isSeparator) {
            titles.push_back("-");
        } else if (item.stepper) {
            titles.push_back("#" + item.stepper->title());
        } else {
            titles.push_back(item.title);
        }
    }
    return titles;
}

// Returns a reference into the menu, which must outlive its use; the first match wins. A missing
// title throws, so the test fails with the title in the message and no caller has to check for
// null.
const ui::Menu::Item& itemTitled(const ui::Menu& menu, std::string_view title) {
    for (const auto& item : menu.items()) {
        if (item.title == title || (item.stepper && item.stepper->title() == title)) {
            return item;
        }
    }
    throw std::runtime_error("no item " + std::string(title));
}

// Stands in for the desktop's status area. It counts how often an item was asked for and how many
// items still exist, and keeps the last appearance and menu source for inspection.
class FakeStatusBar final : public ui::StatusBar {
public:
    struct Item final : ui::StatusItem {
        explicit Item(int& alive) : alive_(alive) { ++alive_; }
        ~Item() override { --alive_; }
        // Refers to the bar's own counter, so an item must be destroyed before its bar. The tests
        // ensure this by declaring the controller after the bar.
        int& alive_;
    };
    std::unique_ptr<ui::StatusItem> makeItem(const ui::StatusItemAppearance& appearance,
                                             MenuSource menu) override {
        // Counts requests, including those answered with null while available is false.
        ++made;
        lastAppearance = appearance;
        lastMenu = std::move(menu);
        return available ? std::make_unique<Item>(alive) : nullptr;
    }
    bool available = true;
    int made = 0;
    int alive = 0;
    ui::StatusItemAppearance lastAppearance;
    // Keeps the source and not a menu: calling it builds the menu, as opening the status item
    // would.
    MenuSource lastMenu;
};

TEST(StatusItemControllerTest, ShowsOneItemAndRemovesIt) {
    FakeSettingsHost host;
    FakeStatusBar bar;
    StatusItemController controller(bar, host.weak());

    // Switching off with no item present must not create one, and the second apply(true) below
    // must keep the existing item.
    controller.apply(false);
    EXPECT_EQ(bar.made, 0);
    controller.apply(true);
    controller.apply(true);
    EXPECT_EQ(bar.made, 1);
    EXPECT_EQ(bar.alive, 1);
    EXPECT_EQ(bar.lastAppearance.symbolName, "square.grid.3x3.fill");
    EXPECT_EQ(bar.lastAppearance.accessibilityDescription, "Velmora");
    EXPECT_TRUE(bar.lastAppearance.isTemplate);
    controller.apply(false);
    // The count falls to 0 only if the controller destroys the item it owns; hiding it would leave
    // the count at 1.
    EXPECT_EQ(bar.alive, 0);
    EXPECT_FALSE(controller.hasItem());
    controller.apply(true);
    EXPECT_EQ(bar.made, 2) << "switching the icon on again makes a new item";
}

TEST(StatusItemControllerTest, WithoutAStatusAreaALaterApplyTriesAgain) {
    FakeSettingsHost host;
    FakeStatusBar bar;
    bar.available = false;
    StatusItemController controller(bar, host.weak());
    // The bar answers null here. The controller must not remember the icon as shown, or the next
    // apply(true) would take it for present and do nothing.
    controller.apply(true);
    EXPECT_FALSE(controller.hasItem());
    bar.available = true;
    controller.apply(true);
    EXPECT_TRUE(controller.hasItem());
}

TEST(StatusItemControllerTest, ItsMenuCarriesTheApplicationsCommandsAndTheGridsDisplay) {
    FakeSettingsHost host;
    std::vector<std::string> commands;
    // These two commands are passed in as functions and do not go through the host, so their
    // clicks land in commands while the other four land in host.calls.
    const ApplicationCommands application{[&] { commands.push_back("show"); },
                                          [&] { commands.push_back("status"); }};
    SettingsSnapshot snapshot;
    snapshot.preferences.sortMode = core::SortMode::name;
    const auto menu = StatusItemController::makeMenu(snapshot, host.weak(), application);
    EXPECT_EQ(outline(*menu),
              (std::vector<std::string>{"Show Velmora", "Settings\u2026", "Gesture Status\u2026",
                                        "-", "Sort By", "-", "#Columns", "#Rows", "-",
                                        "Check for Updates", "Restart", "-", "Quit Velmora"}));
    EXPECT_EQ(itemTitled(*menu, "Settings\u2026").keyEquivalent, ",");
    EXPECT_EQ(itemTitled(*menu, "Quit Velmora").keyEquivalent, "q");
    EXPECT_TRUE(itemTitled(*itemTitled(*menu, "Sort By").submenu, "Name").checked);
    // Each item is run once from top to bottom, so both lists also prove the order of the calls
    // and that no item triggers its neighbour's action.
    for (const char* title : {"Show Velmora", "Settings\u2026", "Gesture Status\u2026",
                              "Check for Updates", "Restart", "Quit Velmora"}) {
        itemTitled(*menu, title).action();
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"show", "status"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showSettings", "checkForUpdates",
                                                    "restartProduct", "quit"}));
    // Without application commands the menu has to start at Settings, with no dead rows and no
    // leading separator in their place.
    EXPECT_EQ(outline(*StatusItemController::makeMenu(snapshot, host.weak())).front(),
              "Settings\u2026")
        << "commands that are not given are left out";
}

TEST(StatusItemControllerTest, TheMenuIsMadeFromTheHostsSnapshotEachTimeItOpens) {
    FakeSettingsHost host;
    FakeStatusBar bar;
    StatusItemController controller(bar, host.weak());
    controller.apply(true);
    ASSERT_TRUE(bar.lastMenu);
    // Gives the title of the checked sort mode, or an empty string if none is checked, so a
    // missing check mark fails the comparison.
    const auto sortOf = [](const ui::Menu& menu) {
        for (const auto& item : itemTitled(menu, "Sort By").submenu->items()) {
            if (item.checked) {
                return item.title;
            }
        }
        return std::string();
    };
    EXPECT_EQ(sortOf(*bar.lastMenu()), "Custom");
    // Only the host's data changes and apply is not called again. The same source must read the
    // snapshot anew, or the menu would still check "Custom".
    host.snapshot.preferences.sortMode = core::SortMode::dateAdded;
    EXPECT_EQ(sortOf(*bar.lastMenu()), "Date Added");
}

TEST(BackgroundMenuBuilderTest, ListsTheShellsCommandsInOrder) {
    FakeSettingsHost host;
    const auto menu = BackgroundMenuBuilder::make(SettingsSnapshot{}, host.weak());
    EXPECT_EQ(menu->title(), "Velmora");
    EXPECT_EQ(outline(*menu),
              (std::vector<std::string>{"Settings\u2026", "Sort By", "-", "#Columns", "#Rows", "-",
                                        "Restart", "Quit", "-", "Check for Updates"}));
    for (const auto& item : menu->items()) {
        // A separator cannot be chosen, so its enabled flag is left out of the check.
        EXPECT_TRUE(item.isSeparator || item.enabled) << item.title;
    }
    EXPECT_EQ(itemTitled(*menu, "Settings\u2026").keyEquivalent, ",");
    EXPECT_EQ(itemTitled(*menu, "Quit").keyEquivalent, "q");
    // Restart is expected to have no shortcut, which an empty key equivalent stands for.
    EXPECT_EQ(itemTitled(*menu, "Restart").keyEquivalent, "");

    for (const char* title : {"Settings\u2026", "Restart", "Quit", "Check for Updates"}) {
        itemTitled(*menu, title).action();
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showSettings", "restartProduct", "quit",
                                                    "checkForUpdates"}));
}

TEST(BackgroundMenuBuilderTest, TheSortSubmenuChecksTheCurrentModeAndChoosesAnother) {
    FakeSettingsHost host;
    SettingsSnapshot snapshot;
    snapshot.preferences.sortMode = core::SortMode::lastOpened;
    const auto menu = BackgroundMenuBuilder::make(snapshot, host.weak());
    // A reference into menu, so menu has to stay alive until the end of the test.
    const auto& sort = *itemTitled(*menu, "Sort By").submenu;
    EXPECT_EQ(sort.title(), "Sort By");
    EXPECT_EQ(outline(sort),
              (std::vector<std::string>{"Custom", "Name", "Date Added", "Last Opened"}));
    for (const auto& item : sort.items()) {
        // Compares in both directions: the current mode must be checked and the other three must
        // not be.
        EXPECT_EQ(item.checked, item.title == "Last Opened") << item.title;
        EXPECT_EQ(item.keyEquivalent, "");
    }

    itemTitled(sort, "Date Added").action();
    EXPECT_EQ(host.snapshot.preferences.sortMode, core::SortMode::dateAdded);
    // The choice went into the host, not into the local snapshot, so the next menu is built from
    // the host's data to show the moved check mark.
    const auto next = BackgroundMenuBuilder::make(host.settingsSnapshot(), host.weak());
    EXPECT_TRUE(itemTitled(*itemTitled(*next, "Sort By").submenu, "Date Added").checked);
}

TEST(BackgroundMenuBuilderTest, StepperRowsStepFromTheirOwnValueWithinTheirRanges) {
    FakeSettingsHost host;
    SettingsSnapshot snapshot;
    // Both values sit on a limit, columns at its maximum of 12 and rows at its minimum of 3, so
    // each row has one direction in which it cannot move.
    snapshot.preferences.gridColumns = 12;
    snapshot.preferences.gridRows = 3;
    const auto menu = BackgroundMenuBuilder::make(snapshot, host.weak());
    ui::MenuStepper& columns = *itemTitled(*menu, "Columns").stepper;
    ui::MenuStepper& rows = *itemTitled(*menu, "Rows").stepper;
    EXPECT_EQ(columns.identifier(), "palisor.menu.columns");
    EXPECT_EQ(rows.identifier(), "palisor.menu.rows");
    EXPECT_EQ(columns.minimum(), 4);
    EXPECT_EQ(columns.maximum(), 12);
    EXPECT_EQ(rows.minimum(), 3);
    EXPECT_EQ(rows.maximum(), 8);

    EXPECT_FALSE(columns.canIncrement());
    EXPECT_TRUE(columns.canDecrement());
    EXPECT_FALSE(rows.canDecrement());
    // Steps past a limit must be dropped before they reach the host. Saving an unchanged 12 or 3
    // would already leave an entry in host.changes.
    columns.increment();
    rows.decrement();
    EXPECT_TRUE(host.changes.empty());

    columns.decrement();
    EXPECT_EQ(columns.value(), 11);
    EXPECT_EQ(host.snapshot.preferences.gridColumns, 11);
    // The saved value went back meanwhile; the row still steps from what it shows.
    host.snapshot.preferences.gridColumns = 12;
    // The row shows 11, so this step saves 10; stepping from the saved 12 would have given 11. The
    // count of 2 covers the two real steps, since the direct assignment above is not a recorded
    // change.
    columns.decrement();
    EXPECT_EQ(host.snapshot.preferences.gridColumns, 10);
    EXPECT_EQ(host.changes.size(), 2u);
}

TEST(MenuActionTargetTest, SortNeedsTheTextOfASortMode) {
    FakeSettingsHost host;
    const MenuActionTarget target(host.weak());
    // Nothing at all, a number, the menu title "Name" and empty text must each be ignored. The
    // stored text of the mode is "name" in lower case, so a title does not pass for a mode.
    for (const std::any& object :
         {std::any(), std::any(42), std::any(std::string("Name")), std::any(std::string(""))}) {
        target.chooseSort(object);
    }
    EXPECT_TRUE(host.changes.empty());
    // The explicit std::string matters: a bare literal would put a const char pointer into the
    // std::any, which is a different type.
    target.chooseSort(std::string("name"));
    EXPECT_EQ(host.snapshot.preferences.sortMode, core::SortMode::name);
}

TEST(MenuActionTargetTest, WithTheShellGoneEveryActionDoesNothing) {
    auto host = std::make_unique<FakeSettingsHost>();
    const auto menu = BackgroundMenuBuilder::make(SettingsSnapshot{}, host->weak());
    const auto status = StatusItemController::makeMenu(SettingsSnapshot{}, host->weak());
    // The menus hold only weak references, so they outlive the host. Their actions must look for
    // it when they run and give up quietly once it is gone.
    host.reset();
    for (const auto* each : {menu.get(), status.get()}) {
        for (const auto& item : each->items()) {
            // Rows such as separators may carry no action, so it is tested before the call. The
            // sort rows below are called without a test, because each of them must have one.
            if (item.action) {
                item.action();
            }
            if (item.stepper) {
                item.stepper->decrement();
            }
            if (item.submenu) {
                for (const auto& sortItem : item.submenu->items()) {
                    sortItem.action();
                }
            }
        }
    }
    // There is no value to compare: the test passes if the loop gets through without using the
    // destroyed host.
    SUCCEED();
}

} // namespace
} // namespace velmora::shell
