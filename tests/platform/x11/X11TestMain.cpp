#include "live/XvfbServer.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Whether a window manager announces itself on `display` within five seconds.
bool waitForWindowManager(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    auto* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    bool found = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (atom != nullptr && !found && std::chrono::steady_clock::now() < deadline) {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        found = reply != nullptr && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        if (!found) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::free(atom);
    xcb_disconnect(connection);
    return found;
}

} // namespace

// The D-Bus library Qt's xcb platform loads keeps a buffer for the process's life.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// These tests show our windows to a real window manager: a private Xvfb with openbox, and Qt
// on its xcb platform. Without either program every test is skipped.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no server.
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    std::optional<velmora::live::testing::XvfbServer> server;
    if (!listing) {
        server.emplace();
    }
    pid_t windowManager = -1;
    if (server && server->display()) {
        ::setenv("DISPLAY", server->display()->c_str(), 1);
        windowManager = velmora::live::testing::spawn({"openbox"});
    }
    if (windowManager <= 0 || !waitForWindowManager(*server->display())) {
        ::setenv("VELMORA_NO_X11", "1", 1);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    velmora::live::testing::endProcess(windowManager);
    return result;
}
