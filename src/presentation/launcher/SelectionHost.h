#pragma once

#include "base/Geometry.h"
#include "presentation/launcher/HitCell.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <optional>
#include <vector>

namespace velmora::presentation {

// What the selection needs of the launcher view controller.
class SelectionHost {
public:
    virtual ~SelectionHost() = default;

    virtual const LauncherSceneReducer& scene() const = 0;
    // The plate of the folder panel while one is shown.
    virtual std::optional<base::Rect> folderPlate() const = 0;
    // The hit cells of the shown main page and of the open folder's page.
    virtual const std::vector<HitCell>& mainCells() const = 0;
    virtual const std::vector<HitCell>& folderCells() const = 0;
    virtual bool hasDrag() const = 0;
    virtual void render(bool animatedReflow) = 0;
};

} // namespace velmora::presentation
