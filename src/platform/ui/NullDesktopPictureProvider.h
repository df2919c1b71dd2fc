#pragma once

#include "platform/ui/DesktopPictureProviding.h"

namespace velmora::ui {

// The live form on Linux, where no desktop says which picture it shows: it reads nothing and
// answers none, so the launcher shows its plain fallback colour behind the grid.
class NullDesktopPictureProvider final : public DesktopPictureProviding {
public:
    // Always none.
    std::optional<std::filesystem::path> desktopPicture(const Screen& screen) const override;
};

} // namespace velmora::ui
