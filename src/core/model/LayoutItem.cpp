#include "core/model/LayoutItem.h"

#include <utility>

namespace velmora::core {

LayoutItem LayoutItem::app(std::string appID) {
    return LayoutItem(Payload(std::move(appID)));
}

LayoutItem LayoutItem::folder(base::Uuid folderID) {
    return LayoutItem(Payload(folderID));
}

} // namespace velmora::core

std::size_t std::hash<velmora::core::LayoutItem>::operator()(
    const velmora::core::LayoutItem& item) const noexcept {
    // The variant's hash includes which case it holds.
    return std::hash<velmora::core::LayoutItem::Payload>{}(item.payload_);
}
