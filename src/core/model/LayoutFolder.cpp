/*
 * Sums the stored identifiers of every page, giving 0 without any pages.
 */
#include "core/model/LayoutFolder.h"

namespace velmora::core {

std::size_t LayoutFolder::memberCount() const {
    std::size_t count = 0;
    for (const FolderPage& page : pages) {
        count += page.appIDs.size();
    }
    return count;
}

} // namespace velmora::core
