/*
 * Fills item views in two separate steps: configure gives a view its name, icon and metrics, and
 * applyState sets what changes with a drag, a selection or editing. Configure looks the item up in
 * the content first and touches the view last, so a failed lookup leaves the view as it was. Items
 * that are landing matter to both steps: a folder tile leaves them out, and their own views are
 * marked like carried ones.
 */
#include "presentation/launcher/ItemPresenter.h"

#include "presentation/launcher/LauncherContent.h"
#include "presentation/views/IconCache.h"
#include "presentation/views/LauncherItemView.h"

#include <algorithm>
#include <vector>

namespace velmora::presentation {

ItemPresenter::ItemPresenter(IconCache& iconCache, SceneRasterCache& rasterCache,
                             const VisualProfile& profile)
    : iconCache_(iconCache), rasterCache_(rasterCache), profile_(profile) {}

bool ItemPresenter::configure(LauncherItemView& view, const core::LayoutItem& item,
                              const GridLayoutEngine::Layout& layout, ui::ColorSpace space,
                              const LauncherContent& content, const std::string& query,
                              const std::unordered_set<core::LayoutItem>& landingItems) const {
    const LauncherSceneReducer::Content& scene = content.content();
    std::string name;
    IconCache::ImagePtr icon;
    if (item.isFolder()) {
        const core::LayoutFolder* folder = scene.folder(item.folderID());
        if (folder == nullptr) {
            return false;
        }
        // The tile leaves out landing members, then shows the first nine that are installed.
        std::vector<core::AppRecord> members;
        if (const auto pages = scene.folderPages.find(folder->id);
            pages != scene.folderPages.end()) {
            // A negative limit is raised to zero first, since the unsigned cast would turn it into
            // a huge one.
            const auto limit =
                static_cast<std::size_t>(std::max<std::int64_t>(profile_.folderThumbnailLimit, 0));
            std::size_t taken = 0;
            for (const core::FolderPage& page : pages->second) {
                for (const std::string& appID : page.appIDs) {
                    // This leaves the inner loop only; later pages stop at their first identifier
                    // because the count stays at the limit.
                    if (taken == limit) {
                        break;
                    }
                    // Skipped before counting, so a landing member takes up none of the tile's
                    // places and the next member moves up.
                    if (landingItems.contains(core::LayoutItem::app(appID))) {
                        continue;
                    }
                    ++taken;
                    if (const core::AppRecord* record = content.app(appID)) {
                        members.push_back(*record);
                    }
                }
            }
        }
        name = folder->name;
        icon = iconCache_.folderIcon(members, profile_, space);
    } else {
        const core::AppRecord* record = content.app(item.appID());
        if (record == nullptr) {
            return false;
        }
        name = record->displayName;
        icon = iconCache_.icon(*record, space);
    }
    view.configure(std::move(name), std::move(icon), layout, &rasterCache_, space);
    // A search shows names even when the options hide them.
    view.setShowsName(!content.displayOptions().hideNames || !query.empty());
    return true;
}

// The drag pointer must be set, and so must the landing items and selection, which are read
// without a null check. The two functions may be empty. Every flag is written on or off rather
// than just switched on, because a view can be reused from an earlier render.
void ItemPresenter::applyState(LauncherItemView& view, const core::LayoutItem& item,
                               const State& state) {
    const std::optional<Drag>& drag = *state.drag;
    const bool carried =
        drag && std::find(drag->members.begin(), drag->members.end(), item) != drag->members.end();
    view.setDragSource(carried || state.landingItems->contains(item));
    view.setDropTarget(drag && drag->target && *drag->target == item);
    view.setJiggling(state.isEditing);
    if (item.isFolder()) {
        // Folders have no delete badge, so any action is cleared and the application-only state
        // below is skipped.
        view.setShowsDeleteBadge(false);
        view.onDelete = nullptr;
        return;
    }
    const std::string& appID = item.appID();
    // Selection is not shown during a drag, though the set itself is left as it is.
    view.setSelected(!drag && state.selection->contains(appID));
    view.setShowsDeleteBadge(state.isEditing && state.isDeletable && state.isDeletable(appID));
    view.onDelete = state.deleteAction ? state.deleteAction(appID) : nullptr;
}

} // namespace velmora::presentation
