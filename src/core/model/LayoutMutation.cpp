/*
 * Builds layout edits as values and describes them for diagnostics. Each static factory moves its
 * arguments into the struct of one case, and the private variant holding that struct is the whole
 * state of a mutation. Nothing is checked here: an empty list, a repeated application or a
 * negative index is stored as given, and LayoutMutationAlgorithms::apply later rejects or clamps
 * it.
 */
#include "core/model/LayoutMutation.h"

#include "base/NumberFormat.h"

#include <type_traits>
#include <utility>

namespace velmora::core {
namespace {

// Anything that is not a main page counts as a folder. The view refers to a string literal, so it
// stays valid after the call.
std::string_view destinationWord(const ContainerID& destination) {
    return destination.isPage() ? "page" : "folder";
}

std::string count(std::size_t n) {
    return base::numberFormat::decimal(n);
}

} // namespace

LayoutMutation LayoutMutation::moveApp(std::string appID, ContainerID destination,
                                       std::int64_t index) {
    return LayoutMutation(MoveApp{std::move(appID), destination, index});
}

LayoutMutation LayoutMutation::moveApps(std::vector<std::string> appIDs, ContainerID destination,
                                        std::int64_t index) {
    return LayoutMutation(MoveApps{std::move(appIDs), destination, index});
}

LayoutMutation LayoutMutation::moveFolder(base::Uuid folderID, base::Uuid page,
                                          std::int64_t index) {
    return LayoutMutation(MoveFolder{folderID, page, index});
}

LayoutMutation LayoutMutation::createFolder(std::string firstAppID, std::string secondAppID,
                                            std::string name) {
    return LayoutMutation(
        CreateFolder{std::move(firstAppID), std::move(secondAppID), std::move(name)});
}

LayoutMutation LayoutMutation::createFolderWithApps(std::string targetAppID,
                                                    std::vector<std::string> appIDs,
                                                    std::string name) {
    return LayoutMutation(
        CreateFolderWithApps{std::move(targetAppID), std::move(appIDs), std::move(name)});
}

LayoutMutation LayoutMutation::moveAppsToNewPage(std::vector<std::string> appIDs) {
    return LayoutMutation(MoveAppsToNewPage{std::move(appIDs)});
}

LayoutMutation LayoutMutation::renameFolder(base::Uuid folderID, std::string name) {
    return LayoutMutation(RenameFolder{folderID, std::move(name)});
}

LayoutMutation LayoutMutation::replaceDocument(LayoutDocument document, ReplaceReason reason) {
    return LayoutMutation(ReplaceDocument{std::move(document), reason});
}

// Visits the held case and builds its text from counts and fixed words, leaving out every payload
// string and UUID. Moving three applications into a folder gives "kind=moveApps count=3
// destination=folder".
std::string LayoutMutation::diagnosticDescription() const {
    return std::visit(
        [](const auto& mutation) -> std::string {
            using T = std::decay_t<decltype(mutation)>;
            if constexpr (std::is_same_v<T, MoveApp>) {
                return "kind=moveApp count=1 destination=" +
                       std::string(destinationWord(mutation.destination));
            } else if constexpr (std::is_same_v<T, MoveApps>) {
                return "kind=moveApps count=" + count(mutation.appIDs.size()) +
                       " destination=" + std::string(destinationWord(mutation.destination));
            } else if constexpr (std::is_same_v<T, MoveFolder>) {
                // The folder counts as one item however many members it has, and its destination
                // can only be a main page.
                return "kind=moveFolder count=1 destination=page";
            } else if constexpr (std::is_same_v<T, CreateFolder>) {
                return "kind=createFolder count=2";
            } else if constexpr (std::is_same_v<T, CreateFolderWithApps>) {
                // The target joins the listed applications.
                return "kind=createFolder count=" + count(mutation.appIDs.size() + 1);
            } else if constexpr (std::is_same_v<T, MoveAppsToNewPage>) {
                return "kind=moveAppsToNewPage count=" + count(mutation.appIDs.size());
            } else if constexpr (std::is_same_v<T, RenameFolder>) {
                return "kind=renameFolder";
            } else {
                // The last branch is meant for one case alone, so a case added to the variant
                // without its own branch stops the build here.
                static_assert(std::is_same_v<T, ReplaceDocument>);
                return "kind=replaceDocument reason=legacyRestore";
            }
        },
        value_);
}

} // namespace velmora::core
