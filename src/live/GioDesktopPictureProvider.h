#pragma once

#include "platform/ui/DesktopPictureProviding.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora::live {

// The desktop picture a GNOME-family desktop shows: the "picture-uri" of its background
// settings, read through GIO (GNOME's schema first, then Cinnamon's). Only a file URI naming a
// regular file of at most `largestPictureBytes` counts; anything else, or a desktop without
// those settings, has no picture, and the launcher shows its plain colour. The same picture for
// every screen. Main thread.
class GioDesktopPictureProvider final : public ui::DesktopPictureProviding {
public:
    // The largest picture file taken.
    static constexpr std::uintmax_t largestPictureBytes = 256u * 1024 * 1024;

    std::optional<std::filesystem::path> desktopPicture(const ui::Screen& screen) const override;

    // The file `uri` names when it is a file URI of a regular file within the size bound.
    static std::optional<std::filesystem::path> pictureFile(std::string_view uri);
};

} // namespace velmora::live
