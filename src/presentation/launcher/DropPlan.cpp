/*
 * Turns a pointer release into a DropDecision without changing anything itself. The resolver first
 * names what the pointer hovers, then the visitor maps that case to an action and a landing. A
 * hover that matches none of the handled cases leaves the default decision, which cancels.
 */
#include "presentation/launcher/DropPlan.h"

#include <type_traits>

namespace velmora::presentation {
namespace {

using DropAction = DragDropResolver::DropAction;
using Hover = DragDropResolver::Hover;

base::Point centre(base::Rect rect) {
    return {rect.midX(), rect.midY()};
}

} // namespace

DropDecision decideDrop(const Drag& drag, base::Point point,
                        const std::optional<DragDropResolver::Context>& context,
                        const MainViewFrame& mainViewFrame) {
    DropDecision decision;
    if (!context) {
        return decision;
    }
    const Hover hover = DragDropResolver::hover(drag.item, point, *context);
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Hover::Insertion>) {
                // The resolver's slot is relative to the shown page, so the reorder must name the
                // container that page belongs to: a page of the open folder or a main page.
                const auto& kind = context->kind.value();
                const core::ContainerID container =
                    std::holds_alternative<DragDropResolver::ContextKind::FolderPage>(kind)
                        ? core::ContainerID::folderPage(
                              std::get<DragDropResolver::ContextKind::FolderPage>(kind).folder,
                              std::get<DragDropResolver::ContextKind::FolderPage>(kind).page)
                        : core::ContainerID::page(
                              std::get<DragDropResolver::ContextKind::MainPage>(kind).page);
                // The action takes the shifted index but the landing point takes the bare slot.
                // With a visibleOffset of 10 and slot 3, the reorder goes to 13 while the icons
                // land on the centre of icon frame 3.
                decision.action =
                    DropAction::reorder(container, context->visibleOffset + value.index);
                decision.landingPoint = centre(context->grid.iconFrame(value.index));
            } else if constexpr (std::is_same_v<Case, Hover::StackOn>) {
                // Only an application dropped on a main page makes a folder; otherwise the action
                // stays cancel, though the folder landing below is still filled in.
                if (drag.item.isApp() && !context->kind.isFolderPage()) {
                    decision.action = DropAction::createFolder(value.appID, drag.item.appID());
                }
                decision.folderLanding = FolderLanding{FolderLanding::Around{
                    value.appID, mainViewFrame ? mainViewFrame(value.appID) : std::nullopt}};
            } else if constexpr (std::is_same_v<Case, Hover::IntoFolder>) {
                if (drag.item.isApp()) {
                    decision.action = DropAction::moveIntoFolder(value.folderID);
                }
                decision.folderLanding = FolderLanding{FolderLanding::Folder{value.folderID}};
            }
        },
        hover.value());
    return decision;
}

} // namespace velmora::presentation
