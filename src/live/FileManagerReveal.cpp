#include "live/FileManagerReveal.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace velmora::live {
namespace {

constexpr const char* kService = "org.freedesktop.FileManager1";
constexpr const char* kObjectPath = "/org/freedesktop/FileManager1";

struct GFree {
    void operator()(void* pointer) const { g_free(pointer); }
};
using GText = std::unique_ptr<gchar, GFree>;

struct ConnectionClose {
    void operator()(GDBusConnection* connection) const {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
};

std::optional<std::string> fileUri(const std::filesystem::path& path) {
    GText uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) {
        return std::nullopt;
    }
    return std::string(uri.get());
}

} // namespace

std::optional<std::string> FileManagerReveal::sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return std::string(address);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') {
        return std::nullopt;
    }
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return std::nullopt;
    }
    GText escaped(g_dbus_address_escape_value(socket.c_str()));
    return "unix:path=" + std::string(escaped.get());
}

bool FileManagerReveal::openWithDefaultHandler(const std::string& folderUri) {
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri(folderUri.c_str(), nullptr, &error);
    g_clear_error(&error);
    return opened;
}

FileManagerReveal::FileManagerReveal(std::optional<std::string> busAddress, FolderOpener openFolder,
                                     std::chrono::milliseconds timeout)
    : busAddress_(std::move(busAddress)), openFolder_(std::move(openFolder)), timeout_(timeout) {}

FileManagerReveal::Outcome FileManagerReveal::reveal(const std::filesystem::path& file) const {
    if (const auto uri = fileUri(file); uri && showItem(*uri)) {
        return Outcome::selected;
    }
    const auto folder = fileUri(file.parent_path());
    if (folder && openFolder_ && openFolder_(*folder)) {
        return Outcome::folderOpened;
    }
    return Outcome::failed;
}

bool FileManagerReveal::showItem(const std::string& fileUri) const {
    if (!busAddress_) {
        return false;
    }
    GError* error = nullptr;
    std::unique_ptr<GDBusConnection, ConnectionClose> connection(
        g_dbus_connection_new_for_address_sync(
            busAddress_->c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
    if (!connection) {
        g_clear_error(&error);
        return false;
    }
    const gchar* uris[] = {fileUri.c_str(), nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        connection.get(), kService, kObjectPath, kService, "ShowItems",
        g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE,
        static_cast<gint>(timeout_.count()), nullptr, &error);
    if (reply == nullptr) {
        g_clear_error(&error);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

} // namespace velmora::live
