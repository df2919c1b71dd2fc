/*
 * Keeps a map from item to view in step with the views' place in a container. A render typically
 * places each shown item and then drops the rest with retainOnly; the map entry and the superview
 * link go together, except in releaseAll, which clears just the map. Content and motion come from
 * the callbacks passed to place.
 */
#include "presentation/launcher/ItemViewRegistry.h"

#include "presentation/views/LauncherItemView.h"

#include <vector>

namespace velmora::presentation {

ItemViewRegistry::ItemViewRegistry(const ui::WindowServer& windowServer)
    : windowServer_(windowServer) {}

ItemViewRegistry::~ItemViewRegistry() {
    removeAll();
}

LauncherItemView* ItemViewRegistry::view(const core::LayoutItem& item) const {
    const auto found = views_.find(item);
    return found == views_.end() ? nullptr : found->second.get();
}

LauncherItemView* ItemViewRegistry::place(const core::LayoutItem& item, base::Rect frame,
                                          ui::View& container, const Configure& configure,
                                          const Move& move) {
    if (const auto found = views_.find(item); found != views_.end()) {
        LauncherItemView& existing = *found->second;
        if (!configure(existing, item)) {
            // Erases the map entry, so neither the iterator nor the reference to the view may be
            // used afterwards.
            remove(item);
            return nullptr;
        }
        // A mover such as ItemMotion::move sets the frame at once, so a view still gliding to this
        // same frame is not started again.
        if (existing.frame() != frame) {
            move(existing, frame);
        }
        if (existing.superview() != &container) {
            container.addSubview(found->second);
        }
        return &existing;
    }
    auto made = std::make_shared<LauncherItemView>(item, windowServer_);
    // Configured before it is added or stored, so a failure leaves no trace in the container or
    // the map.
    if (!configure(*made, item)) {
        return nullptr;
    }
    made->setFrame(frame);
    container.addSubview(made);
    LauncherItemView* placed = made.get();
    views_.emplace(item, std::move(made));
    return placed;
}

void ItemViewRegistry::retainOnly(const std::unordered_set<core::LayoutItem>& keep) {
    // Collected first, because erasing from the map inside the loop would invalidate its iterator.
    std::vector<core::LayoutItem> gone;
    for (const auto& [item, view] : views_) {
        if (!keep.contains(item)) {
            gone.push_back(item);
        }
    }
    for (const core::LayoutItem& item : gone) {
        remove(item);
    }
}

void ItemViewRegistry::removeAll() {
    for (const auto& [item, view] : views_) {
        view->removeFromSuperview();
    }
    views_.clear();
}

// The visitor must not add or remove views, since that can invalidate the running iteration; the
// order of visits is unspecified.
void ItemViewRegistry::forEach(
    const std::function<void(const core::LayoutItem&, LauncherItemView&)>& visit) const {
    for (const auto& [item, view] : views_) {
        visit(item, *view);
    }
}

void ItemViewRegistry::remove(const core::LayoutItem& item) {
    if (const auto found = views_.find(item); found != views_.end()) {
        found->second->removeFromSuperview();
        views_.erase(found);
    }
}

} // namespace velmora::presentation
