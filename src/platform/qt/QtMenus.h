#pragma once

class QMenu;
class QWidget;

namespace velmora::ui {
class Menu;
}

namespace velmora::qt {

// Qt's menus for ours: titled items with their actions, check marks and key equivalents
// (Command is Control here), separators, submenus, and stepper rows that stay open while
// clicked. Main thread; needs a QApplication.
struct QtMenus {
    QtMenus() = delete;

    // A new QMenu showing `menu`, owned by `parent` (the caller's when null). It keeps what the
    // items run, so `menu` may go away.
    static QMenu* make(const ui::Menu& menu, QWidget* parent = nullptr);
    // Replaces what `qtMenu` shows by `menu`'s items; its submenus made here go with them.
    static void replaceItems(QMenu& qtMenu, const ui::Menu& menu);
};

} // namespace velmora::qt
