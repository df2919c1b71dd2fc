/*
 * Provides a throwaway dbus-daemon and a fake logind for tests of session events. The bus offers
 * its address only after the daemon has reported that it listens. The fake exports its objects,
 * takes the service's name and then answers calls on its own thread, while tests change its state
 * and emit signals from theirs. A mutex guards the state shared by the two threads, and the bus
 * has to outlive its clients.
 */
#pragma once

#include "base/TemporaryDirectory.h"
#include "live/XvfbServer.h"

#include <gio/gio.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::live::testing {

// The order of the interfaces counts: the constructor below registers the first as the manager and
// the second as the session.
inline constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.login1.Manager">
    <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/></method>
    <signal name="PrepareForSleep"><arg type="b"/></signal>
  </interface>
  <interface name="org.freedesktop.login1.Session">
    <property name="LockedHint" type="b" access="read"/>
    <property name="Active" type="b" access="read"/>
  </interface>
</node>)";
// Both lookups return this path and the session object is registered under it, so clients can
// follow the answer.
inline constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_31";

// A private message bus for one test. The daemon prints its address once it listens.
class PrivateBus {
public:
    // Does not throw; any failure leaves address_ empty, which isUp() reports.
    PrivateBus() {
        int fds[2];
        // The pipe is made inheritable because the daemon writes its address to the second
        // descriptor. The reading end is then marked close-on-exec, as the daemon has no use for
        // it.
        if (::pipe2(fds, 0) != 0) {
            return;
        }
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string address = "unix:path=" + (folder_.path() / "bus").string();
        pid_ = spawn({"dbus-daemon", "--session", "--nofork", "--nosyslog",
                      "--address=" + address, "--print-address=" + std::to_string(fds[1])});
        ::close(fds[1]);
        // The parent has just closed its copy of the writing end, so a daemon that exits early
        // produces end of file here instead of a long wait.
        std::string printed;
        pollfd readable{fds[0], POLLIN, 0};
        // Reads byte by byte up to the newline, with at most ten seconds for each byte. A failed
        // spawn skips the loop.
        while (pid_ > 0 && ::poll(&readable, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            printed += c;
        }
        ::close(fds[0]);
        // The printed text only serves as the sign of readiness, since the daemon adds a guid to
        // it; clients get the address that was asked for.
        if (!printed.empty()) {
            address_ = address;
        }
    }
    // The daemon is ended before folder_ is destroyed and takes the socket's directory with it.
    ~PrivateBus() { endProcess(pid_); }

    bool isUp() const { return !address_.empty(); }
    const std::string& address() const { return address_; }

private:
    base::TemporaryDirectory folder_;
    std::string address_;
    pid_t pid_ = -1;
};

// A client of the bus: the fake logind when it owns the service's name, a forger when not.
// Calls are answered on a thread of its own.
class FakeLogind {
public:
    // Without ownership the work ends after connecting: no objects, no name and no thread, just a
    // client that can emit signals.
    FakeLogind(const std::string& address, bool ownsName) {
        GError* error = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_clear_error(&error);
        if (connection_ == nullptr || !ownsName) {
            return;
        }
        node_ = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeLogind::call, &FakeLogind::property,
                                                    nullptr, {}};
        // Calls to an object go to the context that is the thread default at registration. It is
        // pushed only for these two calls, because the thread that later runs the loop has to push
        // it for itself.
        g_main_context_push_thread_default(context_);
        g_dbus_connection_register_object(connection_, "/org/freedesktop/login1",
                                          node_->interfaces[0], &vtable, this, nullptr, nullptr);
        g_dbus_connection_register_object(connection_, kSessionPath, node_->interfaces[1],
                                          &vtable, this, nullptr, nullptr);
        g_main_context_pop_thread_default(context_);
        // Requested after both objects are in place, so whoever sees the name can call them. Calls
        // that arrive before the thread starts wait in context_.
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.login1", 0u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~FakeLogind() {
        // A forger has no thread. For the owner, the quit is queued on the loop's context, and
        // joining before anything is released keeps the handlers from using a destroyed object.
        if (thread_.joinable()) {
            g_main_context_invoke(
                context_,
                [](gpointer loop) {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return G_SOURCE_REMOVE;
                },
                loop_);
            thread_.join();
        }
        if (connection_ != nullptr) {
            g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        if (node_ != nullptr) {
            g_dbus_node_info_unref(node_);
        }
        // Loop and context come from the member initializers, so they exist, and are released,
        // even when the constructor returned early.
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    bool isConnected() const { return connection_ != nullptr; }

    // True announces sleep and false the wake-up, as in logind's own signal.
    void sleep(bool starting) {
        emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
             g_variant_new("(b)", starting));
    }
    // Sets the session's state and says so (the forger says so without a state to set).
    void setSession(bool lockedHint, bool active) {
        {
            // The state changes before the signal goes out, so a client that reads the properties
            // in response gets the new values. The lock ends with this block and is not held while
            // the signal is flushed.
            std::lock_guard lock(mutex_);
            lockedHint_ = lockedHint;
            active_ = active;
        }
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "LockedHint", g_variant_new_boolean(lockedHint));
        g_variant_builder_add(&changed, "{sv}", "Active", g_variant_new_boolean(active));
        // g_variant_new() consumes the builder, so nothing needs to be cleared. The null pointer
        // stands for the empty list of invalidated properties.
        emit(kSessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
             g_variant_new("(sa{sv}as)", "org.freedesktop.login1.Session", &changed, nullptr));
    }

private:
    // A null destination makes the signal a broadcast. Flushing hands it to the socket before
    // returning, so a test can start waiting at once.
    void emit(const char* path, const char* interface, const char* name, GVariant* parameters) {
        g_dbus_connection_emit_signal(connection_, nullptr, path, interface, name, parameters,
                                      nullptr);
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

    // Both lookups get the same session, whatever was asked, so a client's own pid or session id
    // does not matter.
    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant*, GDBusMethodInvocation* invocation,
                     gpointer) {
        (void)method;
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kSessionPath));
    }
    // Runs on the loop's thread, hence the lock. Only the two declared properties get here, so a
    // name other than LockedHint has to be Active.
    static GVariant* property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar* name, GError**, gpointer data) {
        auto* self = static_cast<FakeLogind*>(data);
        std::lock_guard lock(self->mutex_);
        return g_variant_new_boolean(std::string_view(name) == "LockedHint" ? self->lockedHint_
                                                                           : self->active_);
    }

    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* node_ = nullptr;
    GMainContext* context_ = g_main_context_new();
    GMainLoop* loop_ = g_main_loop_new(context_, FALSE);
    std::thread thread_;
    std::mutex mutex_;
    // An unlocked, active session to begin with, so a test's first lock counts as a change.
    bool lockedHint_ = false;
    bool active_ = true;
};

} // namespace velmora::live::testing
