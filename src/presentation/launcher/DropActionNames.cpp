/*
 * Puts a drop action into words by visiting its variant in one shared template; the two public
 * functions differ only in the callable that words a reorder, so the names of the other cases stay
 * the same in both.
 */
#include "presentation/launcher/DropActionNames.h"

#include <type_traits>
#include <variant>

namespace velmora::presentation {
namespace {

using DropAction = DragDropResolver::DropAction;

// The name of `action`'s case, a reorder named by `reorderName`.
template <typename ReorderName>
std::string nameOf(const DropAction& action, const ReorderName& reorderName) {
    return std::visit(
        [&](const auto& value) -> std::string {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, DropAction::Reorder>) {
                return reorderName(value);
            } else if constexpr (std::is_same_v<Case, DropAction::CreateFolder>) {
                return "createFolder";
            } else if constexpr (std::is_same_v<Case, DropAction::MoveIntoFolder>) {
                return "moveIntoFolder";
            } else {
                // Takes cancel and also whatever case is added to the variant later: such a case
                // compiles without a warning and is named "cancel" until it gets a branch of its
                // own.
                return "cancel";
            }
        },
        action.value());
}

} // namespace

std::string DropActionNames::evidenceKind(const DropAction& action) {
    return nameOf(action, [](const DropAction::Reorder& reorder) {
        // The number is the place among the visible items; the stored index is worked out
        // separately when the drop is applied, and may differ.
        return std::string(reorder.container.isFolderPage() ? "reorder folder slot "
                                                            : "reorder main slot ") +
               std::to_string(reorder.visibleIndex);
    });
}

std::string DropActionNames::diagnosticKind(const DropAction& action) {
    return nameOf(action, [](const DropAction::Reorder& reorder) {
        return std::string(reorder.container.isFolderPage() ? "reorderFolder" : "reorderMain");
    });
}

} // namespace velmora::presentation
