#pragma once

#include "core/model/LayoutItem.h"
#include "platform/ui/ColorSpace.h"
#include "presentation/launcher/Drag.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/scene/VisualProfile.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

namespace velmora::presentation {

class IconCache;
class LauncherContent;
class LauncherItemView;
class SceneRasterCache;

// What an item view shows and the transient state it displays: its name, icon and metrics
// from the catalog and the content, and whether it is carried, selected, hovered, jiggling or
// badged. Decides nothing about where it goes. Main thread.
class ItemPresenter {
public:
    // The transient state of one render.
    struct State {
        const std::optional<Drag>* drag = nullptr;
        const std::unordered_set<core::LayoutItem>* landingItems = nullptr;
        const std::unordered_set<std::string>* selection = nullptr;
        bool isEditing = false;
        // Whether `appID` may show a delete badge while editing.
        std::function<bool(const std::string& appID)> isDeletable = nullptr;
        // The action of `appID`'s delete badge.
        std::function<std::function<void()>(const std::string& appID)> deleteAction = nullptr;
    };

    // Draws icons from `iconCache` and name shadows from `rasterCache`; all outlive it.
    ItemPresenter(IconCache& iconCache, SceneRasterCache& rasterCache,
                  const VisualProfile& profile);

    ItemPresenter(const ItemPresenter&) = delete;
    ItemPresenter& operator=(const ItemPresenter&) = delete;

    // Gives `view` the name, icon and metrics of `item` for a cell of `layout` in `space`;
    // false, leaving the view untouched, when the item cannot be shown (a folder the content
    // lacks, an application the catalog lacks). A folder's tile leaves out `landingItems`.
    // Names show unless hidden, and always during a search of `query`.
    bool configure(LauncherItemView& view, const core::LayoutItem& item,
                   const GridLayoutEngine::Layout& layout, ui::ColorSpace space,
                   const LauncherContent& content, const std::string& query,
                   const std::unordered_set<core::LayoutItem>& landingItems) const;
    // Sets the view's drag-source, selection, drop-target, jiggle and badge state.
    static void applyState(LauncherItemView& view, const core::LayoutItem& item,
                           const State& state);

private:
    IconCache& iconCache_;          // not owned
    SceneRasterCache& rasterCache_; // not owned
    const VisualProfile& profile_;  // not owned
};

} // namespace velmora::presentation
