/*
 * Answers nothing for every screen without looking at it, so callers need a fallback.
 */
#include "platform/ui/NullDesktopPictureProvider.h"

namespace velmora::ui {

std::optional<std::filesystem::path>
NullDesktopPictureProvider::desktopPicture(const Screen&) const {
    return std::nullopt;
}

} // namespace velmora::ui
