/*
 * Builds a QMenu from the menu's items, with addItems and make calling each other to descend into
 * submenus. Actions, submenus and stepper rows belong to the QMenu they appear in, and refilling
 * one removes the old set before adding the new.
 */
#include "platform/qt/QtMenus.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtMenuStepperRow.h"
#include "platform/ui/Menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidgetAction>

namespace velmora::qt {
namespace {

void addItems(QMenu& qtMenu, const ui::Menu& menu) {
    for (const ui::Menu::Item& item : menu.items()) {
        // The kinds are tested in order: a separator ignores all other fields, and a stepper wins
        // over a submenu.
        if (item.isSeparator) {
            qtMenu.addSeparator();
            continue;
        }
        if (item.stepper) {
            auto* row = new QWidgetAction(&qtMenu);
            row->setDefaultWidget(new QtMenuStepperRow(item.stepper));
            row->setEnabled(item.enabled);
            qtMenu.addAction(row);
            continue;
        }
        if (item.submenu) {
            QMenu* submenu = QtMenus::make(*item.submenu, &qtMenu);
            submenu->setTitle(toQString(item.title));
            submenu->menuAction()->setEnabled(item.enabled);
            // addMenu takes no ownership; the submenu is freed through the parent given to make.
            qtMenu.addMenu(submenu);
            continue;
        }
        QAction* action = qtMenu.addAction(toQString(item.title));
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!item.keyEquivalent.empty()) {
            // A key equivalent of "k" becomes "Ctrl+K".
            action->setShortcut(
                QKeySequence(QStringLiteral("Ctrl+") + toQString(item.keyEquivalent).toUpper()));
            action->setShortcutVisibleInContextMenu(true);
        }
        if (item.action) {
            QObject::connect(action, &QAction::triggered, &qtMenu, [run = item.action] { run(); });
        }
    }
}

} // namespace

QMenu* QtMenus::make(const ui::Menu& menu, QWidget* parent) {
    auto* qtMenu = new QMenu(toQString(menu.title()), parent);
    addItems(*qtMenu, menu);
    return qtMenu;
}

void QtMenus::replaceItems(QMenu& qtMenu, const ui::Menu& menu) {
    // clear() removes the actions but not the submenus, which would pile up as children with every
    // refill.
    const QList<QMenu*> submenus = qtMenu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    qtMenu.clear();
    qDeleteAll(submenus);
    addItems(qtMenu, menu);
}

} // namespace velmora::qt
