#pragma once

#include "base/Uuid.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace velmora::core {

// One cell of a main page: an application by its identifier, or a folder by its UUID.
class LayoutItem {
public:
    // An application item for the `AppRecord::id` `appID`.
    static LayoutItem app(std::string appID);
    // A folder item referring to the folder `folderID` of the document.
    static LayoutItem folder(base::Uuid folderID);

    // Whether this is an application item.
    bool isApp() const { return std::holds_alternative<std::string>(payload_); }
    // Whether this is a folder item.
    bool isFolder() const { return std::holds_alternative<base::Uuid>(payload_); }
    // The application identifier; throws std::bad_variant_access on a folder item.
    const std::string& appID() const { return std::get<std::string>(payload_); }
    // The folder's UUID; throws std::bad_variant_access on an application item.
    const base::Uuid& folderID() const { return std::get<base::Uuid>(payload_); }

    friend bool operator==(const LayoutItem&, const LayoutItem&) = default;

private:
    using Payload = std::variant<std::string, base::Uuid>;

    explicit LayoutItem(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_ = std::string{};

    friend struct std::hash<LayoutItem>;
};

} // namespace velmora::core

template <> struct std::hash<velmora::core::LayoutItem> {
    std::size_t operator()(const velmora::core::LayoutItem& item) const noexcept;
};
