// Our menus as Qt shows them: items with actions, check marks, key equivalents, submenus, and
// stepper rows that step on a click without closing the menu; and the tray's item.
#include "platform/qt/QtMenus.h"
#include "platform/qt/QtMenuStepperRow.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuStepper.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

// Presses at the widget's centre and releases at releaseAt, given in the widget's own coordinates,
// so a point outside its rectangle imitates dragging off before letting go. sendEvent delivers at
// once, so the effects can be checked as soon as this returns.
void clickInside(QWidget& widget, QPoint releaseAt) {
    const QPointF centre = QRectF(widget.rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(releaseAt),
                   widget.mapToGlobal(QPointF(releaseAt)), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &down);
    QCoreApplication::sendEvent(&widget, &up);
}

TEST(QtMenusTest, ItemsKeepTheirActionsChecksKeysAndSubmenus) {
    std::vector<std::string> chosen;
    auto sort = std::make_shared<ui::Menu>("Sort By");
    // addItem returns the new item, which lets the check mark be set on the spot.
    sort->addItem("Name", [&] { chosen.push_back("name"); }).checked = true;
    sort->addItem("Date Added", [&] { chosen.push_back("date"); });
    ui::Menu menu("Velmora");
    menu.addItem("Settings\u2026", [&] { chosen.push_back("settings"); }).keyEquivalent = ",";
    menu.addSubmenu(sort);
    menu.addSeparator();
    // The last argument disables the item; it must still appear in the menu, greyed out.
    menu.addItem(
        "Later", [&] { chosen.push_back("later"); }, false);

    // The caller owns the menu that make returns.
    std::unique_ptr<QMenu> qtMenu(QtMenus::make(menu));
    const QList<QAction*> actions = qtMenu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(qtMenu->title(), "Velmora");
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Settings\u2026"));
    // The model names only the key; the Control modifier is added in translation, matching the way
    // QtEventTranslator reads Qt's Control as command.
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[3]->isEnabled());

    QMenu* submenu = actions[1]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(actions[1]->text(), "Sort By");
    ASSERT_EQ(submenu->actions().size(), 2);
    EXPECT_TRUE(submenu->actions()[0]->isChecked());
    EXPECT_FALSE(submenu->actions()[1]->isChecked());

    // Triggers one action at the top level and one in the submenu, which shows that each is wired
    // to its own callback and in the order chosen.
    actions[0]->trigger();
    submenu->actions()[1]->trigger();
    EXPECT_EQ(chosen, (std::vector<std::string>{"settings", "date"}));
}

TEST(QtMenusTest, AStepperRowStepsOnReleaseInsideAndLeavesTheMenuOpen) {
    std::vector<std::int64_t> values;
    // The stepper starts at 12 in a range from 4 to 12, so it begins at its upper limit. The
    // identifier becomes the row's object name, and the value label adds ".value" to it.
    auto stepper =
        std::make_shared<ui::MenuStepper>("Columns", 12, 4, 12, true, "palisor.menu.columns",
                                          [&](std::int64_t value) { values.push_back(value); });
    ui::Menu menu;
    menu.addStepper(stepper);
    std::unique_ptr<QMenu> qtMenu(QtMenus::make(menu));
    // A stepper needs a widget of its own inside the menu, hence a QWidgetAction and not a plain
    // action.
    auto* action = dynamic_cast<QWidgetAction*>(qtMenu->actions().at(0));
    ASSERT_NE(action, nullptr);
    auto* row = qtMenu->findChild<QtMenuStepperRow*>("palisor.menu.columns");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->size(), QSize(220, 26));
    EXPECT_EQ(row->value().objectName(), "palisor.menu.columns.value");
    EXPECT_EQ(row->minus().text(), QString::fromUtf8("\u2212"));

    // popup returns without waiting for a choice, so the test can go on clicking while the menu is
    // open.
    qtMenu->popup(QPoint(100, 100));
    ASSERT_TRUE(qtMenu->isVisible());
    // At the maximum only stepping down is possible.
    EXPECT_FALSE(row->plus().isEnabled());
    EXPECT_TRUE(row->minus().isEnabled());

    clickInside(row->minus(), QPoint(-20, -20)); // released outside: no step
    EXPECT_TRUE(values.empty());
    // A release inside steps 12 down to 11. The callback, the label and the buttons must all
    // follow: plus becomes usable again because 11 is below the limit.
    clickInside(row->minus(), row->minus().rect().center());
    EXPECT_EQ(values, (std::vector<std::int64_t>{11}));
    EXPECT_EQ(row->value().text(), "11");
    EXPECT_TRUE(row->plus().isEnabled());
    // Steps from the updated value, 11 to 10, so the row has to keep its current value between
    // clicks.
    clickInside(row->minus(), row->minus().rect().center());
    EXPECT_EQ(values, (std::vector<std::int64_t>{11, 10}));
    EXPECT_TRUE(qtMenu->isVisible()) << "stepping keeps the menu open";
    qtMenu->close();
}

// Both menus share the same submenu model, but every build makes a new QMenu for it: one in make
// and one in each replaceItems call.
TEST(QtMenusTest, ReplacingTheItemsDropsTheOldOnesWithTheirSubmenus) {
    auto sort = std::make_shared<ui::Menu>("Sort By");
    sort->addItem("Name", [] {});
    ui::Menu first;
    first.addItem("Settings", [] {});
    first.addSubmenu(sort);
    std::unique_ptr<QMenu> qtMenu(QtMenus::make(first));
    ui::Menu second;
    second.addItem("Quit", [] {});
    second.addSubmenu(sort);
    QtMenus::replaceItems(*qtMenu, second);
    // Done twice, so that anything left behind by a replacement would pile up and show in the
    // counts below.
    QtMenus::replaceItems(*qtMenu, second);

    QStringList titles;
    for (QAction* action : qtMenu->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"Quit", "Sort By"}));
    // Clearing the actions alone would not be enough: submenus from earlier builds could stay on
    // as children of the menu. Of the three built here, only the latest may remain.
    EXPECT_EQ(qtMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(QtStatusBarTest, WithoutATrayNoItemIsMade) {
    QtStatusBar bar;
    // Forces the answer, so the result does not depend on the desktop running the test. Callers of
    // makeItem must be ready for a null item.
    bar.setTrayAvailableForTesting(false);
    EXPECT_EQ(bar.makeItem({"square.grid.3x3.fill", "Velmora", true},
                           [] { return std::make_shared<const ui::Menu>(); }),
              nullptr);
}

TEST(QtStatusBarTest, TheIconIsTheGridSymbolInTheTextColour) {
    // The symbol is drawn in the palette's text colour, so the expected colour is read from the
    // palette and not written down as a fixed value.
    const QIcon icon = QtStatusBar::icon({"square.grid.3x3.fill", "Velmora", true});
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(22, 22)).toImage();
    // A filled cell and a gap between cells.
    const QColor cell = image.pixelColor(4, 4);
    EXPECT_EQ(cell.alpha(), 255);
    EXPECT_EQ(cell.rgb(), QGuiApplication::palette().color(QPalette::WindowText).rgb());
    // The gap has to be fully transparent, so that the tray's own background shows between the
    // cells.
    EXPECT_EQ(image.pixelColor(7, 4).alpha(), 0);
    EXPECT_TRUE(QtStatusBar::icon({"no.such.symbol", "", true}).isNull());
}

} // namespace
} // namespace velmora::qt
