/*
 * Describes the surface under a drag for the drop resolver: its items, grid, bounds and
 * placeholder, for either the open folder's page or the current main screen. Carried items are
 * left out, so places are counted as if they had been lifted away already. The result is none when
 * the surface has no layout or takes no drops.
 */
#include "presentation/launcher/DropContext.h"

#include <algorithm>
#include <cassert>

namespace velmora::presentation {
namespace {

using Context = DragDropResolver::Context;
using ContextKind = DragDropResolver::ContextKind;

std::optional<Context> folderContext(const DropContextInput& input) {
    const LauncherSceneReducer& scene = *input.scene;
    const auto& geometry = *input.folderGeometry;
    if (!scene.openFolderID || !geometry) {
        return std::nullopt;
    }
    const base::Uuid folder = *scene.openFolderID;
    const core::FolderPage* page = nullptr;
    // The range is checked before the cast to size_t, where a page of -1 would turn into a huge
    // index.
    if (const auto found = input.content->folderPages.find(folder);
        found != input.content->folderPages.end() && scene.folderPage >= 0 &&
        scene.folderPage < static_cast<std::int64_t>(found->second.size())) {
        page = &found->second[static_cast<std::size_t>(scene.folderPage)];
    }
    Context context;
    if (page != nullptr) {
        for (const std::string& appID : page->appIDs) {
            core::LayoutItem item = core::LayoutItem::app(appID);
            if (!input.drag->carries(item)) {
                context.items.push_back(std::move(item));
            }
        }
    }
    // Without a page in range the folder itself stands as the page: a drop there finds no
    // stored place and is refused.
    context.kind = ContextKind::folderPage(folder, page != nullptr ? page->id : folder);
    context.grid = geometry->grid;
    context.surfaceBounds = geometry->plateFrame;
    // The list starts at the page's first application, so nothing comes before it; a main page, in
    // contrast, can be spread over several screens.
    context.visibleOffset = 0;
    context.placeholder = input.drag->placeholder;
    return context;
}

std::optional<Context> mainContext(const DropContextInput& input) {
    const auto& layout = *input.mainLayout;
    if (!layout) {
        return std::nullopt;
    }
    const std::vector<core::ProjectedScreen>& screens = input.content->mainScreens;
    const std::int64_t index = input.scene->page;
    const core::ProjectedScreen* screen = nullptr;
    if (index >= 0 && index < static_cast<std::int64_t>(screens.size())) {
        screen = &screens[static_cast<std::size_t>(index)];
        if (!screen->pageID) {
            return std::nullopt; // a sorted screen takes no drops
        }
    }
    Context context;
    if (screen != nullptr) {
        for (const core::LayoutItem& item : screen->items) {
            if (!input.drag->carries(item)) {
                context.items.push_back(item);
            }
        }
        context.visibleOffset = screen->firstVisibleIndex;
        // For example, a screen whose firstVisibleIndex is 20, with two carried items on the same
        // page's earlier screens, gets an offset of 18. Carried items on this screen do not lower
        // it, since they come after the offset.
        if (context.visibleOffset >= 1) {
            // Carried items shown on the page's earlier screens leave the stored list too.
            for (std::int64_t k = 0; k < index; ++k) {
                const core::ProjectedScreen& earlier = screens[static_cast<std::size_t>(k)];
                if (earlier.pageID != screen->pageID) {
                    continue;
                }
                context.visibleOffset -= static_cast<std::int64_t>(std::count_if(
                    earlier.items.begin(), earlier.items.end(),
                    [&](const core::LayoutItem& item) { return input.drag->carries(item); }));
            }
        }
        context.kind = ContextKind::mainPage(*screen->pageID);
    } else {
        // No screen has this index, so there is no stored page to name; a fresh random id still
        // gives a usable context and matches no stored page.
        context.kind = ContextKind::mainPage(base::Uuid::random());
    }
    context.grid = *layout;
    context.surfaceBounds = input.gridBounds;
    context.placeholder = input.drag->placeholder;
    return context;
}

} // namespace

std::optional<Context> dropContext(const DropContextInput& input) {
    // Only the pointers are checked, and not in builds with NDEBUG, so callers must set all five.
    // The optionals behind mainLayout and folderGeometry may be empty, which gives none.
    assert(input.drag && input.scene && input.content && input.mainLayout && input.folderGeometry);
    return input.drag->onFolder ? folderContext(input) : mainContext(input);
}

} // namespace velmora::presentation
