#include "live/LogindSessionEvents.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora::live {
namespace {

using Event = input::LifecycleEvent;

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int kCallTimeoutMs = 2000;

struct VariantDeleter {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using Variant = std::unique_ptr<GVariant, VariantDeleter>;

// What the bus thread and the events it posts share with the source.
struct Delivery {
    std::atomic<bool> alive = true;
    input::LifecycleEventSource::Handler handler;
};

} // namespace

class LogindSessionEvents::BusThread {
public:
    BusThread(base::Executor& mainExecutor, std::optional<std::string> address, Handler handler)
        : mainExecutor_(mainExecutor), address_(std::move(address)),
          delivery_(std::make_shared<Delivery>()), context_(g_main_context_new()),
          loop_(g_main_loop_new(context_, FALSE)), cancellable_(g_cancellable_new()) {
        delivery_->handler = std::move(handler);
        thread_ = std::thread([this] { run(); });
    }

    ~BusThread() {
        delivery_->alive = false;
        g_cancellable_cancel(cancellable_);
        g_main_context_invoke_full(
            context_, G_PRIORITY_HIGH,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            g_main_loop_ref(loop_), [](gpointer loop) { g_main_loop_unref(static_cast<GMainLoop*>(loop)); });
        thread_.join();
        g_object_unref(cancellable_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    BusThread(const BusThread&) = delete;
    BusThread& operator=(const BusThread&) = delete;

    bool waitUntilListening(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(readyMutex_);
        readyChanged_.wait_for(lock, timeout, [this] { return ready_; });
        return ready_ && listening_;
    }

private:
    void run() {
        g_main_context_push_thread_default(context_);
        const bool listening = connect();
        {
            std::lock_guard lock(readyMutex_);
            ready_ = true;
            listening_ = listening;
        }
        readyChanged_.notify_all();
        if (listening) {
            g_main_loop_run(loop_);
        }
        disconnect();
        g_main_context_pop_thread_default(context_);
    }

    bool connect() {
        GError* error = nullptr;
        gchar* address = address_ ? g_strdup(address_->c_str())
                                  : g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM,
                                                                    cancellable_, &error);
        if (address == nullptr) {
            g_clear_error(&error);
            return false;
        }
        connection_ = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable_, &error);
        g_free(address);
        if (connection_ == nullptr) {
            g_clear_error(&error);
            return false;
        }
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
        // The owner is followed before it is first asked for, so no change is missed.
        ownerSubscription_ = g_dbus_connection_signal_subscribe(
            connection_, kBusName, kBusName, "NameOwnerChanged", "/org/freedesktop/DBus",
            std::string(serviceName).c_str(), G_DBUS_SIGNAL_FLAGS_NONE, &BusThread::ownerChanged,
            this, nullptr);
        sleepSubscription_ = g_dbus_connection_signal_subscribe(
            connection_, nullptr, kManagerInterface, "PrepareForSleep", kManagerPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &BusThread::prepareForSleep, this, nullptr);
        if (Variant reply = call(kBusName, "/org/freedesktop/DBus", kBusName, "GetNameOwner",
                                 g_variant_new("(s)", std::string(serviceName).c_str()), "(s)")) {
            const gchar* owner = nullptr;
            g_variant_get(reply.get(), "(&s)", &owner);
            owner_ = owner;
        }
        followSession();
        return true;
    }

    void disconnect() {
        if (connection_ == nullptr) {
            return;
        }
        for (const guint subscription :
             {ownerSubscription_, sleepSubscription_, sessionSubscription_}) {
            if (subscription != 0) {
                g_dbus_connection_signal_unsubscribe(connection_, subscription);
            }
        }
        g_object_unref(connection_);
        connection_ = nullptr;
    }

    // A synchronous call on the bus thread; nothing when it fails or answers another type.
    Variant call(const char* destination, const char* path, const char* interface,
                 const char* method, GVariant* parameters, const char* replyType) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, destination, path, interface, method, parameters,
            G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_,
            &error);
        g_clear_error(&error);
        return Variant(reply);
    }

    // Finds this process's session and watches its properties; its lock state becomes the
    // baseline that later changes are told against.
    void followSession() {
        if (sessionSubscription_ != 0) {
            g_dbus_connection_signal_unsubscribe(connection_, sessionSubscription_);
            sessionSubscription_ = 0;
        }
        sessionPath_.clear();
        if (owner_.empty()) {
            return;
        }
        const std::string service(serviceName);
        Variant reply = call(service.c_str(), kManagerPath, kManagerInterface, "GetSession",
                             g_variant_new("(s)", "auto"), "(o)");
        if (!reply) {
            reply = call(service.c_str(), kManagerPath, kManagerInterface, "GetSessionByPID",
                         g_variant_new("(u)", static_cast<guint32>(::getpid())), "(o)");
        }
        if (!reply) {
            return;
        }
        const gchar* path = nullptr;
        g_variant_get(reply.get(), "(&o)", &path);
        sessionPath_ = path;
        sessionSubscription_ = g_dbus_connection_signal_subscribe(
            connection_, nullptr, kPropertiesInterface, "PropertiesChanged", sessionPath_.c_str(),
            kSessionInterface, G_DBUS_SIGNAL_FLAGS_NONE, &BusThread::sessionChanged, this,
            nullptr);
        lockedHint_ = readBool("LockedHint").value_or(false);
        active_ = readBool("Active").value_or(true);
        locked_ = lockedHint_ || !active_;
    }

    std::optional<bool> readBool(const char* property) {
        Variant reply = call(std::string(serviceName).c_str(), sessionPath_.c_str(),
                             kPropertiesInterface, "Get",
                             g_variant_new("(ss)", kSessionInterface, property), "(v)");
        if (!reply) {
            return std::nullopt;
        }
        GVariant* boxed = nullptr;
        g_variant_get(reply.get(), "(v)", &boxed);
        Variant value(boxed);
        if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN)) {
            return std::nullopt;
        }
        return g_variant_get_boolean(value.get()) != FALSE;
    }

    bool fromOwner(const gchar* sender) const {
        return sender != nullptr && !owner_.empty() && owner_ == sender;
    }

    void post(Event event) {
        mainExecutor_.post([delivery = delivery_, event = std::move(event)] {
            if (delivery->alive) {
                const auto handler = delivery->handler;
                handler(event);
            }
        });
    }

    static void ownerChanged(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                             const gchar*, GVariant* parameters, gpointer data) {
        auto* self = static_cast<BusThread*>(data);
        if (sender == nullptr || std::string_view(sender) != kBusName ||
            !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
            return;
        }
        const gchar* name = nullptr;
        const gchar* oldOwner = nullptr;
        const gchar* newOwner = nullptr;
        g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
        if (std::string_view(name) != serviceName) {
            return;
        }
        self->owner_ = newOwner;
        self->followSession();
    }

    static void prepareForSleep(GDBusConnection*, const gchar* sender, const gchar*,
                                const gchar*, const gchar*, GVariant* parameters, gpointer data) {
        auto* self = static_cast<BusThread*>(data);
        if (!self->fromOwner(sender) || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
            return;
        }
        gboolean starting = FALSE;
        g_variant_get(parameters, "(b)", &starting);
        self->post(starting ? Event::willSleep() : Event::didWake());
    }

    static void sessionChanged(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
        auto* self = static_cast<BusThread*>(data);
        if (!self->fromOwner(sender) ||
            !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
            return;
        }
        // The values logind sent along are its own; the ones it only invalidated are read.
        GVariant* changed = nullptr;
        const gchar** invalidated = nullptr;
        g_variant_get(parameters, "(&s@a{sv}^a&s)", nullptr, &changed, &invalidated);
        const Variant changedValues(changed);
        std::optional<bool> lockedHint = boolIn(changed, "LockedHint");
        std::optional<bool> active = boolIn(changed, "Active");
        bool relevant = lockedHint || active;
        for (const gchar** name = invalidated; name != nullptr && *name != nullptr; ++name) {
            const std::string_view property(*name);
            if (property == "LockedHint") {
                lockedHint = self->readBool("LockedHint");
                relevant = true;
            } else if (property == "Active") {
                active = self->readBool("Active");
                relevant = true;
            }
        }
        g_free(invalidated);
        if (!relevant) {
            return;
        }
        if (lockedHint) {
            self->lockedHint_ = *lockedHint;
        }
        if (active) {
            self->active_ = *active;
        }
        const bool locked = self->lockedHint_ || !self->active_;
        if (locked == self->locked_) {
            return;
        }
        self->locked_ = locked;
        self->post(locked ? Event::screenLocked() : Event::screenUnlocked());
    }

    static std::optional<bool> boolIn(GVariant* dictionary, const char* key) {
        Variant value(g_variant_lookup_value(dictionary, key, G_VARIANT_TYPE_BOOLEAN));
        if (!value) {
            return std::nullopt;
        }
        return g_variant_get_boolean(value.get()) != FALSE;
    }

    base::Executor& mainExecutor_;
    std::optional<std::string> address_;
    std::shared_ptr<Delivery> delivery_;
    GMainContext* context_;
    GMainLoop* loop_;
    GCancellable* cancellable_;
    std::thread thread_ = {};

    mutable std::mutex readyMutex_;
    mutable std::condition_variable readyChanged_;
    bool ready_ = false;     // guarded by readyMutex_
    bool listening_ = false; // guarded by readyMutex_

    // The bus thread's own.
    GDBusConnection* connection_ = nullptr;
    guint ownerSubscription_ = 0;
    guint sleepSubscription_ = 0;
    guint sessionSubscription_ = 0;
    std::string owner_ = {}; // unique name of the service's owner; empty when none
    std::string sessionPath_ = {};
    // The session's state as logind last told it; locked, or not the session in front, means
    // this user is not at the screen.
    bool lockedHint_ = false;
    bool active_ = true;
    bool locked_ = false;
};

LogindSessionEvents::LogindSessionEvents(base::Executor& mainExecutor,
                                         std::optional<std::string> busAddress)
    : mainExecutor_(mainExecutor), busAddress_(std::move(busAddress)) {}

LogindSessionEvents::~LogindSessionEvents() {
    stop();
}

void LogindSessionEvents::start(Handler handler) {
    if (thread_) {
        return;
    }
    thread_ = std::make_unique<BusThread>(mainExecutor_, busAddress_, std::move(handler));
}

void LogindSessionEvents::stop() {
    thread_.reset();
}

bool LogindSessionEvents::waitUntilListening(std::chrono::milliseconds timeout) const {
    return thread_ && thread_->waitUntilListening(timeout);
}

} // namespace velmora::live
