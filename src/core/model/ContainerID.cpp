/*
 * Builds and hashes container ids, where a page outside any folder has an empty folder id.
 */
#include "core/model/ContainerID.h"

namespace velmora::core {

ContainerID ContainerID::page(base::Uuid page) {
    return ContainerID(std::nullopt, page);
}

ContainerID ContainerID::folderPage(base::Uuid folder, base::Uuid page) {
    return ContainerID(folder, page);
}

} // namespace velmora::core

std::size_t std::hash<velmora::core::ContainerID>::operator()(
    const velmora::core::ContainerID& container) const noexcept {
    const std::size_t page = std::hash<velmora::base::Uuid>{}(container.pageID());
    const std::size_t folder =
        std::hash<std::optional<velmora::base::Uuid>>{}(container.folderID());
    // The shifts treat the two hashes differently, so swapping folder and page ids generally
    // changes the result.
    return page ^ (folder + 0x9e3779b97f4a7c15ULL + (page << 6) + (page >> 2));
}
