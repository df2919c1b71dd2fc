#pragma once

#include "base/Uuid.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace velmora::core {

// A container of items: a main page, or one page of one folder.
class ContainerID {
public:
    // The main page `page`.
    static ContainerID page(base::Uuid page);
    // The page `page` of the folder `folder`.
    static ContainerID folderPage(base::Uuid folder, base::Uuid page);

    // Whether this names a main page.
    bool isPage() const { return !folder_.has_value(); }
    // Whether this names a page of a folder.
    bool isFolderPage() const { return folder_.has_value(); }
    // The id of the page: the main page's, or the folder page's.
    const base::Uuid& pageID() const { return page_; }
    // The folder's id of a folder page; nothing for a main page.
    const std::optional<base::Uuid>& folderID() const { return folder_; }

    friend bool operator==(const ContainerID&, const ContainerID&) = default;

private:
    ContainerID(std::optional<base::Uuid> folder, base::Uuid page) : folder_(folder), page_(page) {}

    std::optional<base::Uuid> folder_ = std::nullopt; // absent for a main page
    base::Uuid page_ = {};
};

} // namespace velmora::core

template <> struct std::hash<velmora::core::ContainerID> {
    std::size_t operator()(const velmora::core::ContainerID& container) const noexcept;
};
