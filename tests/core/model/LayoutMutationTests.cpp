/*
 * Checks the one-line text that describes a mutation, by comparing each kind of mutation with its
 * exact expected string. The text gives the kind, how many items are involved and whether the
 * destination is a main page or a folder. App ids, folder names and indexes stay out of it.
 */
#include "core/model/LayoutMutation.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

namespace velmora::core {
namespace {

using namespace layoutfixtures;

TEST(LayoutMutationTest, DescribesEachCaseWithoutIdentifiersOrNames) {
    const ContainerID mainPage = ContainerID::page(pageID(1));
    const ContainerID folderPage = ContainerID::folderPage(folderID(1), folderPageID(1, 0));
    // Creating a folder counts the target with the stack, so "t" and three apps give 4, and both
    // ways of creating one share a kind. An empty stack is still described, with a count of 0,
    // because describing does not validate. Renaming has neither count nor destination.
    const std::vector<std::pair<LayoutMutation, std::string>> cases = {
        {LayoutMutation::moveApp("bundle:a", mainPage, 3), "kind=moveApp count=1 destination=page"},
        {LayoutMutation::moveApp("bundle:a", folderPage, -1),
         "kind=moveApp count=1 destination=folder"},
        {LayoutMutation::moveApps({"a", "b", "c"}, folderPage, 0),
         "kind=moveApps count=3 destination=folder"},
        {LayoutMutation::moveApps({}, mainPage, 0), "kind=moveApps count=0 destination=page"},
        {LayoutMutation::moveFolder(folderID(1), pageID(1), 2),
         "kind=moveFolder count=1 destination=page"},
        {LayoutMutation::createFolder("a", "b", "Work"), "kind=createFolder count=2"},
        {LayoutMutation::createFolderWithApps("t", {"a", "b", "c"}, "Work"),
         "kind=createFolder count=4"},
        {LayoutMutation::moveAppsToNewPage({"a", "b"}), "kind=moveAppsToNewPage count=2"},
        {LayoutMutation::renameFolder(folderID(1), "Secret name"), "kind=renameFolder"},
        {LayoutMutation::replaceDocument(LayoutDocument{}, ReplaceReason::legacyRestore),
         "kind=replaceDocument reason=legacyRestore"},
    };
    for (const auto& [mutation, description] : cases) {
        EXPECT_EQ(mutation.diagnosticDescription(), description);
    }
}

} // namespace
} // namespace velmora::core
