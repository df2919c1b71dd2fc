#pragma once

#include <filesystem>
#include <optional>

namespace velmora::ui {

struct Screen;

// Where the desktop picture of a screen is kept. Main thread.
class DesktopPictureProviding {
public:
    virtual ~DesktopPictureProviding() = default;

    // The image file the desktop of `screen` shows, or nothing when it shows none or it cannot
    // be told.
    virtual std::optional<std::filesystem::path> desktopPicture(const Screen& screen) const = 0;
};

} // namespace velmora::ui
