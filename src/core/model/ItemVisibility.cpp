/*
 * Answers visibility questions by asking the installed set about applications and LayoutProjection
 * about folders. The folder answer is computed once for the whole document and then reused.
 */
#include "core/model/ItemVisibility.h"

#include "core/model/LayoutProjection.h"

namespace velmora::core {

ItemVisibility::ItemVisibility(const LayoutDocument& document, InstalledApps installed)
    : document_(&document), installed_(installed) {}

bool ItemVisibility::isVisible(const LayoutItem& item) const {
    return item.isApp() ? isAppVisible(item.appID()) : isFolderVisible(item.folderID());
}

bool ItemVisibility::isAppVisible(const std::string& appID) const {
    return installed_.isInstalled(appID);
}

bool ItemVisibility::isFolderVisible(const base::Uuid& folderID) const {
    // This return also guards the dereference below: ids() is null exactly when every application
    // counts as installed.
    if (installed_.isEveryAppInstalled()) {
        return true;
    }
    if (!visibleFolders_) {
        visibleFolders_ = LayoutProjection::visibleFolderIDs(*document_, *installed_.ids());
    }
    return visibleFolders_->contains(folderID);
}

} // namespace velmora::core
