// The status item in a real tray: trayer on a private Xvfb with openbox takes our icon in.
#include "live/XvfbServer.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/ui/Menu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

// Borrowed from Qt, so it must not be disconnected. It is null when Qt runs on a platform other
// than xcb, which the test uses as a reason to skip.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Whether `predicate` holds within five seconds while Qt handles its events.
bool eventually(const std::function<bool()>& predicate) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (predicate()) {
            return true;
        }
    }
    // One last look, for a change that arrived just as the time ran out.
    return predicate();
}

// Whether the tray's selection of the first screen has an owner.
bool trayIsRunning() {
    xcb_connection_t* c = connection();
    const char* name = "_NET_SYSTEM_TRAY_S0";
    // The zero asks the server to create the atom if nobody has yet, so a missing tray shows up as
    // a missing owner. Replies are allocated by xcb and freed by the caller.
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (atom == nullptr) {
        return false;
    }
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

// The X11 parent of `window`.
xcb_window_t parentOf(xcb_window_t window) {
    xcb_connection_t* c = connection();
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    const xcb_window_t parent = tree != nullptr ? tree->parent : XCB_NONE;
    std::free(tree);
    return parent;
}

xcb_window_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// Qt's own widget for a tray icon, once it exists.
QWidget* trayIconWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The class is private to Qt and cannot be named in a cast, so it is recognised by its
        // meta-object name.
        if (std::strcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) {
            return widget;
        }
    }
    return nullptr;
}

TEST(QtStatusBarTrayTest, TheTrayEmbedsTheItemAndLetsGoOfItWhenRemoved) {
    if (std::getenv("VELMORA_NO_X11") != nullptr || connection() == nullptr) {
        GTEST_SKIP() << "no Xvfb with openbox";
    }
    const pid_t tray = live::testing::spawn({"trayer", "--edge", "top", "--align", "right",
                                             "--widthtype", "request", "--height", "24"});
    if (tray <= 0) {
        GTEST_SKIP() << "trayer is not installed";
    }
    // The item is made only after the tray owns the selection, so that there is something to embed
    // it.
    const bool running = eventually(trayIsRunning);
    QtStatusBar bar;
    std::unique_ptr<ui::StatusItem> item;
    if (running) {
        item = bar.makeItem({"square.grid.3x3.fill", "Velmora", true},
                            [] { return std::make_shared<const ui::Menu>(); });
    }
    const bool made = item != nullptr;
    const bool embedded =
        made && eventually([] {
            QWidget* icon = trayIconWidget();
            // A top-level window starts as a child of the root. A different parent shows that
            // another client has taken it in.
            return icon != nullptr && icon->isVisible() &&
                   parentOf(static_cast<xcb_window_t>(icon->winId())) != rootWindow();
        });
    // Destroying the item must remove the icon; the events are then handled once before looking
    // for its widget.
    item.reset();
    QCoreApplication::processEvents();
    const bool gone = trayIconWidget() == nullptr;
    // The results are kept in variables and the tray is ended before they are checked, because a
    // failed ASSERT returns at once and would leave the process running.
    live::testing::endProcess(tray);

    ASSERT_TRUE(running) << "the tray took no selection";
    EXPECT_TRUE(made);
    EXPECT_TRUE(embedded) << "the icon was not reparented into the tray";
    EXPECT_TRUE(gone);
}

} // namespace
} // namespace velmora::qt
