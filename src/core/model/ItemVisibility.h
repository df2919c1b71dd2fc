#pragma once

#include "base/Uuid.h"
#include "core/model/InstalledApps.h"
#include "core/model/LayoutDocument.h"
#include "core/model/LayoutItem.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace velmora::core {

// Which items of a document are visible: an application when it is installed, a folder when it
// holds at least one installed application. Without an installed set everything is visible.
// Holds its inputs by reference: the document and the installed set must outlive it, and the
// document's folders must not change while it is used (main pages may).
class ItemVisibility {
public:
    // Visibility of the items of `document` against `installed`.
    ItemVisibility(const LayoutDocument& document, InstalledApps installed);

    // Whether the main-page item `item` is visible.
    bool isVisible(const LayoutItem& item) const;
    // Whether the application `appID` is visible.
    bool isAppVisible(const std::string& appID) const;
    // Whether the folder `folderID` is visible.
    bool isFolderVisible(const base::Uuid& folderID) const;

private:
    const LayoutDocument* document_ = nullptr;
    InstalledApps installed_ = std::nullopt;
    // Filled on the first folder question, so that pages without folders never pay for it.
    mutable std::optional<std::unordered_set<base::Uuid>> visibleFolders_ = std::nullopt;
};

} // namespace velmora::core
