/*
 * Checks what reveal() reports when a file manager answers on the bus, when the bus has none, and
 * when there is no usable bus. The first two cases run on a private dbus-daemon, where a fake file
 * manager answers ShowItems on its own thread and keeps the URIs behind a mutex. The daemon has to
 * be up before the fake connects and has to outlive it. Opening a folder is replaced by a
 * recording callback, so a fallback shows as an entry in the fixture's list and no window opens.
 */
#include "live/FileManagerReveal.h"
#include "base/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the daemon
// inherits the test's environment.
extern char** environ;

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";

// A message bus of the test's own, with nothing activatable on it, stopped at the end.
class PrivateBus {
public:
    // Never throws when the daemon fails to start; the caller has to ask isRunning(). The socket
    // file's appearance is the sign of readiness, polled for up to 200 x 10 ms = 2 seconds.
    explicit PrivateBus(const fs::path& folder) : socket_(folder / "bus") {
        const fs::path config = folder / "bus.conf";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the daemon reads it.
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket_.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        // Needs a name of its own: argv keeps a pointer into this string until posix_spawn
        // returns.
        const std::string configArgument = "--config-file=" + config.string();
        // With --nofork the daemon stays the direct child, so pid_ is the process to signal and to
        // reap. The null pointer ends the list.
        std::vector<char*> argv = {
            const_cast<char*>(kDaemon), const_cast<char*>(configArgument.c_str()),
            const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"), nullptr};
        // posix_spawn returns the error number itself. The pid is unspecified after a failure, so
        // it goes back to -1 for the destructor's check.
        if (::posix_spawn(&pid_, kDaemon, nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        for (int wait = 0; wait < 200 && !fs::exists(socket_); ++wait) {
            std::this_thread::sleep_for(10ms);
        }
    }
    // The check matters because kill() with -1 would signal every process the user may signal.
    // Waiting afterwards reaps the child and ensures the daemon is gone before the caller removes
    // the folder.
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A positive pid only says that the spawn worked; a daemon that rejects its configuration and
    // exits is caught by the missing socket.
    bool isRunning() const { return pid_ > 0 && fs::exists(socket_); }
    std::string address() const { return "unix:path=" + socket_.string(); }

private:
    fs::path socket_;
    pid_t pid_ = -1;
};

// The argument types have to agree with the "(as&s)" that methodCall() unpacks; GDBus turns away
// calls of another signature before they reach it.
constexpr const char* kInterface =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startupId' direction='in'/></method>"
    "</interface></node>";

// A file manager on the bus, on a thread of its own, that records what it was asked to show.
class FakeFileManager {
public:
    // Blocks until serve() has reported success or failure. Passing through the promise also makes
    // context_ and loop_ visible to this thread, which is why the destructor reads them without a
    // lock.
    explicit FakeFileManager(const std::string& address) {
        std::promise<bool> ready;
        auto started = ready.get_future();
        // A promise can only be moved, hence the init capture, and set_value() changes it, hence
        // the mutable lambda.
        thread_ = std::thread(
            [this, address, ready = std::move(ready)]() mutable { serve(address, ready); });
        isServing_ = started.get();
    }
    // A null loop_ means serve() gave up and returns by itself, so joining is enough. Otherwise
    // the quit is queued as a source on the loop's context, so it still takes effect if serve()
    // has not yet entered g_main_loop_run().
    ~FakeFileManager() {
        if (loop_ != nullptr) {
            g_main_context_invoke(
                context_,
                [](gpointer loop) -> gboolean {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                loop_);
        }
        thread_.join();
    }
    bool isServing() const { return isServing_; }
    std::vector<std::string> shown() const {
        // Returns a copy, since the bus thread may append while the caller is still comparing.
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    // Runs entirely on thread_, setup and cleanup included, because the thread-default context has
    // to be pushed and popped on the same thread.
    void serve(const std::string& address, std::promise<bool>& ready) {
        context_ = g_main_context_new();
        // Has to come before the registration below: GDBus delivers an object's calls to the
        // context that was the thread default when it was registered.
        g_main_context_push_thread_default(context_);
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
        static const GDBusInterfaceVTable vtable = {
            &FakeFileManager::methodCall, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that finds the name
        // also finds the object behind it.
        bool serving = connection != nullptr && node != nullptr &&
                       g_dbus_connection_register_object(
                           connection, "/org/freedesktop/FileManager1", node->interfaces[0],
                           &vtable, this, nullptr, nullptr) != 0;
        if (serving) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 0u), nullptr,
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            serving = reply != nullptr;
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
        }
        // Must be set before the promise is fulfilled, as the constructor may then return and the
        // destructor read loop_ at once.
        loop_ = serving ? g_main_loop_new(context_, FALSE) : nullptr;
        ready.set_value(serving);
        if (loop_ != nullptr) {
            g_main_loop_run(loop_);
            g_main_loop_unref(loop_);
        }
        if (node != nullptr) {
            g_dbus_node_info_unref(node);
        }
        // Closing the connection makes the daemon release the name, which leaves the bus without a
        // file manager for whoever uses it next.
        if (connection != nullptr) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    static void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        GVariantIter* uris = nullptr;
        const gchar* startupId = nullptr;
        // "as" yields an iterator that has to be freed, while "&s" only borrows the text from
        // parameters. The strings are therefore copied into shown_ while the call is still in
        // progress.
        g_variant_get(parameters, "(as&s)", &uris, &startupId);
        const gchar* uri = nullptr;
        auto* manager = static_cast<FakeFileManager*>(self);
        while (g_variant_iter_next(uris, "&s", &uri)) {
            const std::lock_guard lock(manager->mutex_);
            manager->shown_.push_back(uri);
        }
        g_variant_iter_free(uris);
        // Replies with an empty tuple, and only after the URIs are stored, so a caller that waits
        // for the reply finds shown() complete.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    std::thread thread_;
    // Written by serve() before it reports readiness and left unchanged afterwards.
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    bool isServing_ = false;
    // Guards shown_ alone, which the bus thread fills and the test thread reads.
    mutable std::mutex mutex_;
    std::vector<std::string> shown_;
};

class FileManagerRevealTest : public ::testing::Test {
protected:
    // The callback writes to the fixture's list and must not outlive the fixture. Its argument is
    // the answer given to reveal(), so false plays a desktop that cannot open the folder.
    FileManagerReveal::FolderOpener recordingOpener(bool opens) {
        return [this, opens](const std::string& uri) {
            opened.push_back(uri);
            return opens;
        };
    }

    base::TemporaryDirectory folder;
    std::vector<std::string> opened;
};

TEST_F(FileManagerRevealTest, TheFileManagerServiceSelectsTheFile) {
    if (::access(kDaemon, X_OK) != 0) {
        GTEST_SKIP() << "no dbus-daemon";
    }
    PrivateBus bus(folder.path());
    ASSERT_TRUE(bus.isRunning());
    // The archive is never created, so the outcomes below do not depend on the file existing. The
    // space in the folder's name is there to show up as %20 in the URI.
    const fs::path archive = folder.path() / "My Downloads" / "Velmora-diagnostics-1.zip";
    {
        // The inner scope ends the fake while the bus keeps running, which sets up the second half
        // of the test.
        FakeFileManager manager(bus.address());
        ASSERT_TRUE(manager.isServing());
        const FileManagerReveal reveal(bus.address(), recordingOpener(true));
        EXPECT_EQ(reveal.reveal(archive), FileManagerReveal::Outcome::selected);
        EXPECT_EQ(manager.shown(),
                  std::vector<std::string>{"file://" + folder.path().string() +
                                           "/My%20Downloads/Velmora-diagnostics-1.zip"});
        EXPECT_TRUE(opened.empty());
    }
    // A bus without a file manager: the folder is opened instead.
    const FileManagerReveal reveal(bus.address(), recordingOpener(true), 1s);
    EXPECT_EQ(reveal.reveal(archive), FileManagerReveal::Outcome::folderOpened);
    // One entry proves two things: the selection above did not touch the opener, and the fallback
    // passes the parent folder, not the archive.
    EXPECT_EQ(opened,
              std::vector<std::string>{"file://" + folder.path().string() + "/My%20Downloads"});
}

TEST_F(FileManagerRevealTest, WithoutABusOnlyTheFolderCanBeOpened) {
    const FileManagerReveal noBus(std::nullopt, recordingOpener(true));
    EXPECT_EQ(noBus.reveal("/data/export.zip"), FileManagerReveal::Outcome::folderOpened);
    // A well-formed address whose socket does not exist, so connecting fails. With the opener
    // refusing too, nothing is left and the outcome is failed.
    const FileManagerReveal deadBus("unix:path=" + (folder.path() / "none").string(),
                                    recordingOpener(false));
    EXPECT_EQ(deadBus.reveal("/data/export.zip"), FileManagerReveal::Outcome::failed);
    // Both attempts reached the opener with the parent of /data/export.zip, the refused one
    // included.
    EXPECT_EQ(opened, (std::vector<std::string>{"file:///data", "file:///data"}));
}

} // namespace
} // namespace velmora::live
