#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"
#include "presentation/launcher/Drag.h"
#include "presentation/scene/DragDropResolver.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/LauncherSceneReducer.h"

#include <optional>

namespace velmora::presentation {

// What the page under a drag is made from: the drag, the navigation state, the content, the
// main grid and the open folder's geometry, and the grid view's bounds.
struct DropContextInput {
    const Drag* drag = nullptr;
    const LauncherSceneReducer* scene = nullptr;
    const LauncherSceneReducer::Content* content = nullptr;
    const std::optional<GridLayoutEngine::Layout>* mainLayout = nullptr;
    const std::optional<GridLayoutEngine::FolderGeometry>* folderGeometry = nullptr;
    base::Rect gridBounds = {};
};

// The page under the drag as the resolver sees it: the shown items without the carried ones,
// the grid they sit in and where the pointer counts as over it; none without a grid to drop
// into (no main layout yet, a sorted screen, a folder without its panel). Pure.
std::optional<DragDropResolver::Context> dropContext(const DropContextInput& input);

} // namespace velmora::presentation
