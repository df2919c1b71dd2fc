#pragma once

#include "base/Uuid.h"
#include "core/model/AppIDSet.h"
#include "core/model/ContainerID.h"
#include "core/model/FolderPage.h"
#include "core/model/LayoutDocument.h"
#include "core/model/LayoutFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::core {

// The mapping between what the launcher shows (installed applications, folders holding one) and
// where items are stored among the hidden ones. `catalog` is the set of applications the caller
// treats as installed.
struct LayoutPositions {
    LayoutPositions() = delete;

    // The pages of `folder` as the user sees them: installed members only, empty pages dropped;
    // at least one page, which keeps the first stored page's id.
    static std::vector<FolderPage> visibleFolderPages(const LayoutFolder& folder,
                                                      const AppIDSet& catalog);

    // The stored index, in `container` of `document`, for an insertion before the visible item
    // at `visibleIndex`, counted as if the excluded items had already been taken out. An index at
    // or beyond the visible end gives the length of the stored list; when that is a folder's whole
    // member count, the move mutations put the applications after its last visible member. Nothing
    // when the container is not in the document.
    static std::optional<std::int64_t>
    persistentInsertionIndex(const LayoutDocument& document, const ContainerID& container,
                             std::int64_t visibleIndex, const AppIDSet& catalog,
                             const std::optional<std::string>& excludingApp = std::nullopt,
                             const AppIDSet& excludingApps = {},
                             const std::optional<base::Uuid>& excludingFolder = std::nullopt);
};

} // namespace velmora::core
