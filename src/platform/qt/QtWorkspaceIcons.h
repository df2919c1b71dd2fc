#pragma once

#include "platform/ui/WorkspaceIconProviding.h"

namespace velmora::qt {

// Icons for files on a Linux desktop, drawn into QImages on any thread. The desktop keeps no
// icon of its own for an application bundle, so a bundle shows the generic application icon;
// any other file shows none.
class QtWorkspaceIcons final : public ui::WorkspaceIconProviding {
public:
    std::shared_ptr<const ui::Image> iconForFile(const std::filesystem::path& path,
                                                 int pixelSide) const override;
    // A grey rounded plate with a grid of four light squares.
    std::shared_ptr<const ui::Image> genericApplicationIcon(int pixelSide) const override;
};

} // namespace velmora::qt
