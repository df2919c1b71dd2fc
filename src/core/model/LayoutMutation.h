#pragma once

#include "base/Uuid.h"
#include "core/model/ContainerID.h"
#include "core/model/LayoutDocument.h"
#include "core/model/ReplaceReason.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velmora::core {

// One edit of the layout, as requested: what moves where. Applying it is LayoutMutationAlgorithms'.
class LayoutMutation {
public:
    // Put one application at `index` of `destination`.
    struct MoveApp {
        std::string appID;
        ContainerID destination = ContainerID::page(base::Uuid{});
        std::int64_t index = 0;

        friend bool operator==(const MoveApp&, const MoveApp&) = default;
    };
    // Put several applications, in this order, at `index` of `destination`.
    struct MoveApps {
        std::vector<std::string> appIDs;
        ContainerID destination = ContainerID::page(base::Uuid{});
        std::int64_t index = 0;

        friend bool operator==(const MoveApps&, const MoveApps&) = default;
    };
    // Put a folder's item at `index` of the main page `page`.
    struct MoveFolder {
        base::Uuid folderID;
        base::Uuid page;
        std::int64_t index = 0;

        friend bool operator==(const MoveFolder&, const MoveFolder&) = default;
    };
    // Make a folder of two applications.
    struct CreateFolder {
        std::string firstAppID;
        std::string secondAppID;
        std::string name;

        friend bool operator==(const CreateFolder&, const CreateFolder&) = default;
    };
    // Make a folder of the target application followed by `appIDs`.
    struct CreateFolderWithApps {
        std::string targetAppID;
        std::vector<std::string> appIDs;
        std::string name;

        friend bool operator==(const CreateFolderWithApps&, const CreateFolderWithApps&) = default;
    };
    // Put the applications on a new main page.
    struct MoveAppsToNewPage {
        std::vector<std::string> appIDs;

        friend bool operator==(const MoveAppsToNewPage&, const MoveAppsToNewPage&) = default;
    };
    // Give a folder a new name.
    struct RenameFolder {
        base::Uuid folderID;
        std::string name;

        friend bool operator==(const RenameFolder&, const RenameFolder&) = default;
    };
    // Replace the whole arrangement.
    struct ReplaceDocument {
        LayoutDocument document;
        ReplaceReason reason = ReplaceReason::legacyRestore;

        friend bool operator==(const ReplaceDocument&, const ReplaceDocument&) = default;
    };

    using Case = std::variant<MoveApp, MoveApps, MoveFolder, CreateFolder, CreateFolderWithApps,
                              MoveAppsToNewPage, RenameFolder, ReplaceDocument>;

    // Wraps one case.
    LayoutMutation(Case value) : value_(std::move(value)) {}

    // The case factories, in the order of the cases.
    static LayoutMutation moveApp(std::string appID, ContainerID destination, std::int64_t index);
    static LayoutMutation moveApps(std::vector<std::string> appIDs, ContainerID destination,
                                   std::int64_t index);
    static LayoutMutation moveFolder(base::Uuid folderID, base::Uuid page, std::int64_t index);
    static LayoutMutation createFolder(std::string firstAppID, std::string secondAppID,
                                       std::string name);
    static LayoutMutation createFolderWithApps(std::string targetAppID,
                                               std::vector<std::string> appIDs, std::string name);
    static LayoutMutation moveAppsToNewPage(std::vector<std::string> appIDs);
    static LayoutMutation renameFolder(base::Uuid folderID, std::string name);
    static LayoutMutation replaceDocument(LayoutDocument document, ReplaceReason reason);

    // The case and its payload.
    const Case& value() const { return value_; }

    // One line for diagnostics: the kind and how many items move, never identifiers or names.
    std::string diagnosticDescription() const;

    friend bool operator==(const LayoutMutation&, const LayoutMutation&) = default;

private:
    Case value_ = MoveAppsToNewPage{};
};

} // namespace velmora::core
