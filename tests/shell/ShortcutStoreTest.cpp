/*
 * Checks that the shortcut store writes through to the user defaults: a shortcut set under a
 * component's name lands as text under a prefixed key, and setting none removes it from view.
 */
#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"
#include "shell/UserDefaultsShortcutStore.h"
#include "storage/FileUserDefaults.h"

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

TEST(UserDefaultsShortcutStoreTest, KeepsAShortcutUnderTheComponentsKeyAndClearsIt) {
    base::LiveFileSystem files;
    base::TemporaryDirectory folder;
    storage::FileUserDefaults defaults(files, folder.path(), "com.quillhaven.velmora");
    UserDefaultsShortcutStore store(defaults);

    EXPECT_EQ(store.shortcut("toggleLauncher"), std::nullopt);
    store.setShortcut("toggleLauncher", "Ctrl+Shift+L");
    EXPECT_EQ(store.shortcut("toggleLauncher"), "Ctrl+Shift+L");
    EXPECT_EQ(defaults.value("KeyboardShortcuts_toggleLauncher"), base::Json("Ctrl+Shift+L"));
    store.setShortcut("toggleLauncher", std::nullopt);
    EXPECT_EQ(store.shortcut("toggleLauncher"), std::nullopt);

    // Puts a number behind the store's back. A value of the wrong type reads as no shortcut.
    defaults.set("KeyboardShortcuts_toggleLauncher", 7);
    EXPECT_EQ(store.shortcut("toggleLauncher"), std::nullopt) << "not a text";
}

} // namespace
} // namespace velmora::shell
