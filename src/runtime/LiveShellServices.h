#pragma once

#include "base/FileSystem.h"
#include "live/DesktopEntryDockPin.h"
#include "live/InstalledBinaryRelauncher.h"
#include "live/XdgAutostartLoginItem.h"
#include "runtime/BundleInfo.h"
#include "runtime/ShellServices.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace velmora::runtime {

// The shell services on a Linux desktop: the login item is an XDG autostart entry, the dock
// icon a desktop entry in the user's applications folder, and the relaunch an exec of the
// installed binary at the end of the shutdown. Main thread; the file system must outlive it.
class LiveShellServices final : public ShellServices {
public:
    // Where the services write and what they start.
    struct Configuration {
        // For this user: the autostart and applications folders of the XDG configuration and
        // data folders, the entries named after the bundle identifier, the program `executable`.
        static Configuration forThisUser(const BundleInfo& info,
                                         std::optional<std::filesystem::path> executable);

        std::optional<std::filesystem::path> autostartFolder = std::nullopt; // none: no login item
        std::optional<std::filesystem::path> applicationsFolder = std::nullopt; // none: no icon
        std::string desktopFileName = "com.quillhaven.velmora.desktop";
        std::string displayName = "Velmora";
        // The installed binary; none when it is unknown, and then nothing can start it.
        std::optional<std::filesystem::path> executable = std::nullopt;
        std::optional<std::filesystem::path> icon = std::nullopt;
    };

    LiveShellServices(Configuration configuration, base::FileSystem& files);
    LiveShellServices(const LiveShellServices&) = delete;
    LiveShellServices& operator=(const LiveShellServices&) = delete;

    LoginItemStatus loginItemStatus() const override;
    void registerLoginItem() override;
    bool isDockPinned() const override;
    std::optional<std::string> addToDock() override;
    void relaunch() override;
    std::optional<base::SystemError> relaunchIfRequested() override;

private:
    bool executableKnown_ = false;
    std::unique_ptr<live::XdgAutostartLoginItem> loginItem_ = nullptr;      // none: unusable
    std::unique_ptr<live::DesktopEntryDockPin> dockPin_ = nullptr;          // none: unusable
    std::unique_ptr<live::InstalledBinaryRelauncher> relauncher_ = nullptr; // none: unusable
};

} // namespace velmora::runtime
