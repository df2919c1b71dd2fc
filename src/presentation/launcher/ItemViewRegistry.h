#pragma once

#include "base/Geometry.h"
#include "core/model/LayoutItem.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace velmora::ui {
class View;
class WindowServer;
} // namespace velmora::ui

namespace velmora::presentation {

class LauncherItemView;

// The item views of one surface (the main page strip or the open folder's grid), one per shown
// item, kept from render to render so that an unchanged item is neither rebuilt nor laid out
// again. It owns the views and their place in the container; what they show is the caller's.
// Main thread.
class ItemViewRegistry {
public:
    // Gives `view` its content for `item`; false when the item cannot be shown.
    using Configure = std::function<bool(LauncherItemView& view, const core::LayoutItem& item)>;
    // Puts a view at its frame, animated or not.
    using Move = std::function<void(LauncherItemView& view, base::Rect frame)>;

    // Views are made on `windowServer`, which outlives the registry.
    explicit ItemViewRegistry(const ui::WindowServer& windowServer);
    ~ItemViewRegistry();

    ItemViewRegistry(const ItemViewRegistry&) = delete;
    ItemViewRegistry& operator=(const ItemViewRegistry&) = delete;

    // The view of `item`, or null.
    LauncherItemView* view(const core::LayoutItem& item) const;
    bool contains(const core::LayoutItem& item) const { return views_.contains(item); }
    // Brings `item`'s view up to date at `frame` in `container`: an existing one is configured
    // and moved when its frame differs; a new one is made, configured, placed and added. When
    // configuring fails the view goes and null is answered.
    LauncherItemView* place(const core::LayoutItem& item, base::Rect frame, ui::View& container,
                            const Configure& configure, const Move& move);
    // Removes every view whose item is not in `keep`.
    void retainOnly(const std::unordered_set<core::LayoutItem>& keep);
    // Removes every view.
    void removeAll();
    // Forgets every view, leaving it where it is (a closing panel takes its views with it).
    void releaseAll() { views_.clear(); }
    // Calls `visit` for every view.
    void
    forEach(const std::function<void(const core::LayoutItem&, LauncherItemView&)>& visit) const;
    // The number of views held.
    std::size_t size() const { return views_.size(); }

private:
    void remove(const core::LayoutItem& item);

    const ui::WindowServer& windowServer_; // not owned
    std::unordered_map<core::LayoutItem, std::shared_ptr<LauncherItemView>> views_ = {}; // owned
};

} // namespace velmora::presentation
