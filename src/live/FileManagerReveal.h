#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velmora::live {

// Shows a file in the user's file manager: the freedesktop FileManager1 service on the session
// bus opens its folder with the file selected; without that service the folder itself is
// opened by the desktop's handler for folders, so the user is never left with nothing. Main
// thread; a call waits at most the timeout for the service.
class FileManagerReveal {
public:
    // How a reveal went.
    enum class Outcome {
        selected,     // the file manager shows the file selected
        folderOpened, // only its folder could be opened
        failed,       // neither
    };
    // Opens the folder `folderUri` (a file URI); answers whether it did.
    using FolderOpener = std::function<bool(const std::string& folderUri)>;

    // The session bus of this process: DBUS_SESSION_BUS_ADDRESS, else the socket
    // $XDG_RUNTIME_DIR/bus; nothing without either (a bus is never started for this).
    static std::optional<std::string> sessionBusAddress();
    // Opens `folderUri` with the desktop's default handler.
    static bool openWithDefaultHandler(const std::string& folderUri);

    // Reveals over the bus at `busAddress` (none: only the folder is opened), falling back to
    // `openFolder`.
    explicit FileManagerReveal(std::optional<std::string> busAddress = sessionBusAddress(),
                               FolderOpener openFolder = &openWithDefaultHandler,
                               std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // Shows the file `file` (absolute).
    Outcome reveal(const std::filesystem::path& file) const;

private:
    bool showItem(const std::string& fileUri) const;

    std::optional<std::string> busAddress_ = std::nullopt;
    FolderOpener openFolder_ = {};
    std::chrono::milliseconds timeout_ = std::chrono::seconds(2);
};

} // namespace velmora::live
