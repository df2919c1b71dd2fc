/*
 * Checks when a dock pin made of a desktop entry file is written, recognised, left alone or
 * repaired. The fixture aims the pin at an applications folder inside a temporary home, and the
 * tests read the entry back from there. File access of the pin goes through a fault-injecting
 * wrapper around the live file system, so a test can make one chosen operation fail with an errno.
 * add() answers nullopt on success and a message otherwise, and isPinned() is asked around it to
 * see what changed.
 */
#include "live/DesktopEntryDockPin.h"
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "live/DesktopEntry.h"
#include "live/LinuxTesting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

class DesktopEntryDockPinTest : public ::testing::Test {
protected:
    // Each call builds a new pin over the same folder, so what one pin wrote the next has to find
    // on disk.
    DesktopEntryDockPin pin() {
        return DesktopEntryDockPin(folder(), "com.quillhaven.velmora.desktop", "Velmora",
                                   "/opt/velmora/bin/velmora", fs::path("/opt/velmora/icon.png"),
                                   files);
    }
    fs::path folder() const { return home.path() / ".local/share/applications"; }
    fs::path entryPath() const { return folder() / "com.quillhaven.velmora.desktop"; }
    // Writes directly and not through `files`, so injected failures do not touch it. The folder
    // comes first because ofstream makes no directories.
    void writeEntry(const std::string& text) {
        fs::create_directories(folder());
        std::ofstream(entryPath()) << text;
    }

    base::TemporaryDirectory home;
    base::LiveFileSystem live;
    // Built from `live`, so it has to stay declared after it.
    base::FaultInjectingFileSystem files{live};
};

TEST_F(DesktopEntryDockPinTest, AddsAnApplicationEntryDocksCanPin) {
    DesktopEntryDockPin dockPin = pin();
    EXPECT_FALSE(dockPin.isPinned());
    EXPECT_EQ(dockPin.add(), std::nullopt);
    EXPECT_TRUE(dockPin.isPinned());
    const auto entry = DesktopEntry::parse(readFile(entryPath()));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->value("Exec"), "/opt/velmora/bin/velmora");
    EXPECT_EQ(entry->value("Icon"), "/opt/velmora/icon.png");
    EXPECT_EQ(entry->value("Name"), "Velmora");

    // Already there: nothing is written again.
    const auto before = fs::last_write_time(entryPath());
    // The failure turns a needless rewrite into an error from add; the unchanged write time covers
    // a rewrite by some other route.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::replaceAtomically, std::nullopt,
                        base::SystemError::fromErrno(EIO));
    EXPECT_EQ(dockPin.add(), std::nullopt);
    EXPECT_EQ(fs::last_write_time(entryPath()), before);
}

TEST_F(DesktopEntryDockPinTest, ReportsWhatStopsTheEntryFromShowing) {
    // An entry of the user's that menus hide is theirs: it is left, and the add fails.
    const std::string hidden = "[Desktop Entry]\nType=Application\nExec=velmora\nNoDisplay=true\n";
    writeEntry(hidden);
    EXPECT_FALSE(pin().isPinned());
    const std::optional<std::string> failure = pin().add();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find(entryPath().string()), std::string::npos) << *failure;
    EXPECT_EQ(readFile(entryPath()), hidden);

    // A folder that cannot be made is named in the failure.
    fs::remove_all(home.path() / ".local");
    // The tree was just removed, so add has to create the folder and meets EACCES there. The
    // message still names the entry's full path.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::createDirectories, std::nullopt,
                        base::SystemError::fromErrno(EACCES));
    const std::optional<std::string> refused = pin().add();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->starts_with("could not write " + entryPath().string())) << *refused;
    EXPECT_FALSE(pin().isPinned());
}

TEST_F(DesktopEntryDockPinTest, OurOwnEntryIsRepairedWhenSomethingHidItsIcon) {
    ASSERT_EQ(pin().add(), std::nullopt);
    // Our entry, switched off by hand: it is ours, so add puts it right.
    auto entry = DesktopEntry::parse(readFile(entryPath()));
    // Only this key changes, so the rest stays as add wrote it, unlike the hand-made entry of the
    // test before.
    entry->set("Hidden", "true");
    std::ofstream(entryPath()) << entry->text();
    EXPECT_FALSE(pin().isPinned());
    EXPECT_EQ(pin().add(), std::nullopt);
    EXPECT_TRUE(pin().isPinned());
}

} // namespace
} // namespace velmora::live
