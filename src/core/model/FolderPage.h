#pragma once

#include "base/Uuid.h"

#include <string>
#include <vector>

namespace velmora::core {

// One page of a folder: the application identifiers on it, in order. Folders hold only
// applications.
struct FolderPage {
    base::Uuid id;
    std::vector<std::string> appIDs;

    friend bool operator==(const FolderPage&, const FolderPage&) = default;
};

} // namespace velmora::core
