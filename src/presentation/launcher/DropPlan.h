#pragma once

#include "base/Geometry.h"
#include "base/Uuid.h"
#include "presentation/launcher/Drag.h"
#include "presentation/scene/DragDropResolver.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace velmora::presentation {

// Where a drop into a folder lands: an existing folder, or the folder that will be made around
// a hovered application (`from`: that application's frame before the drop, if it had a view).
struct FolderLanding {
    struct Folder {
        base::Uuid id;

        friend bool operator==(const Folder&, const Folder&) = default;
    };
    struct Around {
        std::string appID;
        std::optional<base::Rect> from = std::nullopt;

        friend bool operator==(const Around&, const Around&) = default;
    };

    std::variant<Folder, Around> value = Folder{};

    friend bool operator==(const FolderLanding&, const FolderLanding&) = default;
};

// What a release of the pointer means: the drop action, and where the carried icons land.
struct DropDecision {
    DragDropResolver::DropAction action = DragDropResolver::DropAction::cancel();
    // For an insertion: the centre of the icon square of the slot.
    std::optional<base::Point> landingPoint = std::nullopt;
    // For a drop onto an application or a folder.
    std::optional<FolderLanding> folderLanding = std::nullopt;
};

// The frame of an application's view on the main surface, if it has one.
using MainViewFrame = std::function<std::optional<base::Rect>(const std::string& appID)>;

// Decides what releasing `drag` at `point` over `context` does: an insertion is a reorder at the
// context's offset plus the slot; an application hovered on a main page makes a folder; a
// folder hovered takes the dragged application; anything else, and no context, cancels. Pure.
DropDecision decideDrop(const Drag& drag, base::Point point,
                        const std::optional<DragDropResolver::Context>& context,
                        const MainViewFrame& mainViewFrame);

} // namespace velmora::presentation
