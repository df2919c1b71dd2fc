/*
 * Keeps a set of selected applications tied to one container. Toggling, inserting or starting a
 * band in another container replaces the old set. While a band is dragged, the selection is
 * rebuilt from the snapshot taken at its start.
 */
#include "presentation/launcher/Selection.h"

#include <unordered_map>

namespace velmora::presentation {

void Selection::toggle(const std::string& appID, const Container& current) {
    if (container_ != current) {
        apps_.clear();
        container_ = current;
    }
    // Erasing reports whether the identifier was there; if not, it is added.
    if (!apps_.erase(appID)) {
        apps_.insert(appID);
    }
}

void Selection::insert(const std::string& appID, const Container& current) {
    if (container_ != current) {
        apps_.clear();
        container_ = current;
    }
    apps_.insert(appID);
}

bool Selection::clear() {
    // A container can remain after its last application is toggled off, and forgetting it still
    // counts as a change.
    if (apps_.empty() && !container_) {
        return false;
    }
    apps_.clear();
    container_ = std::nullopt;
    return true;
}

void Selection::beginBand(base::Point start, const Container& current) {
    Band band{start, container_ == current ? apps_ : std::unordered_set<std::string>{}};
    container_ = current;
    apps_ = band.base; // a selection left in another container never rides along
    band_ = std::move(band);
}

void Selection::coverBand(const std::unordered_set<std::string>& covered) {
    if (!band_) {
        return;
    }
    // Starting from the base lets a shrinking band release items: with base {a}, covering {b, c}
    // and then {b} leaves {a, b}.
    apps_ = band_->base;
    apps_.insert(covered.begin(), covered.end());
}

std::vector<std::string> Selection::ordered(const core::LayoutDocument& document) const {
    // Points into `document`, so the map serves only this call.
    std::unordered_map<base::Uuid, const core::LayoutFolder*> folders;
    for (const core::LayoutFolder& folder : document.folders) {
        folders.emplace(folder.id, &folder);
    }
    std::vector<std::string> result;
    const auto take = [&](const std::string& appID) {
        if (apps_.contains(appID)) {
            result.push_back(appID);
        }
    };
    for (const core::LayoutPage& page : document.pages) {
        for (const core::LayoutItem& item : page.items) {
            if (item.isApp()) {
                take(item.appID());
                continue;
            }
            const auto folder = folders.find(item.folderID());
            // An item whose folder the document does not hold contributes nothing.
            if (folder == folders.end()) {
                continue;
            }
            for (const core::FolderPage& folderPage : folder->second->pages) {
                for (const std::string& appID : folderPage.appIDs) {
                    take(appID);
                }
            }
        }
    }
    return result;
}

} // namespace velmora::presentation
