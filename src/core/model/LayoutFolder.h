#pragma once

#include "base/Uuid.h"
#include "core/model/FolderPage.h"
#include "core/model/FolderRole.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::core {

// A folder of the layout, referenced by exactly one main-page item.
struct LayoutFolder {
    // The most applications one folder page holds.
    static constexpr std::size_t pageCapacity = 28;

    base::Uuid id;
    std::string name; // as the user sees it
    FolderRole role = FolderRole::user;
    std::vector<FolderPage> pages;

    // The number of members over all of its pages.
    std::size_t memberCount() const;

    friend bool operator==(const LayoutFolder&, const LayoutFolder&) = default;
};

} // namespace velmora::core
