#pragma once

#include "base/Geometry.h"
#include "base/Uuid.h"
#include "core/model/ContainerID.h"
#include "core/model/FolderPage.h"
#include "core/model/LayoutFolder.h"
#include "core/model/LayoutItem.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::presentation {

// Answers, for a drag in progress, what a drop at the pointer would do, and on which page of a
// folder a dropped application lands. Stateless and pure.
struct DragDropResolver {
    DragDropResolver() = delete;

    // Which grid the pointer is over.
    class ContextKind {
    public:
        // A main page.
        struct MainPage {
            base::Uuid page;

            friend bool operator==(const MainPage&, const MainPage&) = default;
        };
        // A page of an open folder.
        struct FolderPage {
            base::Uuid folder;
            base::Uuid page;

            friend bool operator==(const FolderPage&, const FolderPage&) = default;
        };

        using Case = std::variant<MainPage, FolderPage>;

        // Wraps one case.
        ContextKind(Case value) : value_(value) {}

        // The main page `page`.
        static ContextKind mainPage(base::Uuid page);
        // The page `page` of the open folder `folder`.
        static ContextKind folderPage(base::Uuid folder, base::Uuid page);

        // Whether the grid is a folder's page (folders do not nest, so nothing stacks there).
        bool isFolderPage() const { return std::holds_alternative<FolderPage>(value_); }
        // The case and its payload.
        const Case& value() const { return value_; }

        friend bool operator==(const ContextKind&, const ContextKind&) = default;

    private:
        Case value_ = MainPage{};
    };

    // The page under the pointer, as the drag sees it.
    struct Context {
        ContextKind kind = ContextKind::mainPage(base::Uuid{});
        // The items the page shows, in slot order, without the dragged items.
        std::vector<core::LayoutItem> items;
        GridLayoutEngine::Layout grid;
        std::optional<std::int64_t> placeholder = std::nullopt; // the slot showing the gap
        base::Rect surfaceBounds; // where the pointer counts as over this grid
        // Index, in the container's items without the dragged ones, of the first item this page
        // shows. The resolver does not use it: the caller adds it to an insertion index to get a
        // container position.
        std::int64_t visibleOffset = 0;

        friend bool operator==(const Context&, const Context&) = default;
    };

    // What a drop at the pointer would do.
    class Hover {
    public:
        // Insert at `index` among the context's `items` (which leave out the dragged items); not
        // a position in the container.
        struct Insertion {
            std::int64_t index = 0;

            friend bool operator==(const Insertion&, const Insertion&) = default;
        };
        // Make a new folder of the dragged application and this one.
        struct StackOn {
            std::string appID;

            friend bool operator==(const StackOn&, const StackOn&) = default;
        };
        // Put the dragged application into this folder.
        struct IntoFolder {
            base::Uuid folderID;

            friend bool operator==(const IntoFolder&, const IntoFolder&) = default;
        };
        // Not over the grid.
        struct None {
            friend bool operator==(const None&, const None&) = default;
        };

        using Case = std::variant<Insertion, StackOn, IntoFolder, None>;

        // Wraps one case.
        Hover(Case value) : value_(std::move(value)) {}

        // The case factories, in the order of the cases.
        static Hover insertion(std::int64_t index);
        static Hover stackOn(std::string appID);
        static Hover intoFolder(base::Uuid folderID);
        static Hover none();

        // The case and its payload.
        const Case& value() const { return value_; }

        friend bool operator==(const Hover&, const Hover&) = default;

    private:
        Case value_ = None{};
    };

    // What the caller asks the layout to do when the pointer is released.
    class DropAction {
    public:
        // Move to `visibleIndex` among the shown items of `container`.
        struct Reorder {
            core::ContainerID container = core::ContainerID::page(base::Uuid{});
            std::int64_t visibleIndex = 0;

            friend bool operator==(const Reorder&, const Reorder&) = default;
        };
        // Make a folder of the hovered and the dragged application.
        struct CreateFolder {
            std::string firstAppID;  // the hovered application
            std::string secondAppID; // the dragged application

            friend bool operator==(const CreateFolder&, const CreateFolder&) = default;
        };
        // Move into the folder.
        struct MoveIntoFolder {
            base::Uuid folderID;

            friend bool operator==(const MoveIntoFolder&, const MoveIntoFolder&) = default;
        };
        // Leave the layout as it is.
        struct Cancel {
            friend bool operator==(const Cancel&, const Cancel&) = default;
        };

        using Case = std::variant<Reorder, CreateFolder, MoveIntoFolder, Cancel>;

        // Wraps one case.
        DropAction(Case value) : value_(std::move(value)) {}

        // The case factories, in the order of the cases.
        static DropAction reorder(core::ContainerID container, std::int64_t visibleIndex);
        static DropAction createFolder(std::string firstAppID, std::string secondAppID);
        static DropAction moveIntoFolder(base::Uuid folderID);
        static DropAction cancel();

        // The case and its payload.
        const Case& value() const { return value_; }

        friend bool operator==(const DropAction&, const DropAction&) = default;

    private:
        Case value_ = Cancel{};
    };

    // What dropping `dragged` at `point` (in the grid's coordinates) over `context` would do.
    static Hover hover(const core::LayoutItem& dragged, base::Point point, const Context& context);
    // The slot under `point`. Cells are hit by their whole step, and a point beside the grid maps
    // to the nearest border slot; a coordinate that is not a number, or an axis whose step is not
    // positive, counts as column or row 0.
    static std::int64_t slot(base::Point point, const GridLayoutEngine::Layout& grid);
    // The page of `folder` that receives a dropped application: the last shown page, else the
    // folder's own last page; nothing when the folder has no pages.
    static std::optional<core::ContainerID>
    folderDropDestination(const core::LayoutFolder& folder,
                          const std::vector<core::FolderPage>& visiblePages);
};

} // namespace velmora::presentation
