/*
 * Tests a login item kept as a desktop entry in an autostart folder, using a temporary home on the
 * real file system. State is judged from the entry on disk: absent, enabled, disabled, or
 * belonging to another program. Registering writes the entry with a mark of its own, replaces an
 * entry that has the mark and refuses to touch anything else in its place. A wrapper around the
 * file system makes writes fail, to show that a failed registration leaves nothing behind.
 */
#include "live/XdgAutostartLoginItem.h"
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "live/DesktopEntry.h"
#include "live/DesktopEntryFile.h"
#include "live/LinuxTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using State = XdgAutostartLoginItem::State;
using testing::readFile;

class XdgAutostartLoginItemTest : public ::testing::Test {
protected:
    // Each call makes a new object over the same folder, so a state seen by a later one must have
    // come from the disk.
    XdgAutostartLoginItem item(const fs::path& executable = "/opt/My Apps/velmora") {
        return XdgAutostartLoginItem(folder(), "com.quillhaven.velmora.desktop", "Velmora",
                                     executable, files);
    }
    fs::path folder() const { return home.path() / ".config/autostart"; }
    fs::path entryPath() const { return folder() / "com.quillhaven.velmora.desktop"; }
    void writeEntry(const std::string& text) {
        fs::create_directories(folder());
        std::ofstream(entryPath()) << text;
    }
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    base::TemporaryDirectory home;
    base::LiveFileSystem live;
    // Refers to live and so must be declared after it. Calls go to the real file system until a
    // failure is injected.
    base::FaultInjectingFileSystem files{live};
};

TEST_F(XdgAutostartLoginItemTest, RegistersAnEntryThatStartsThisProgram) {
    XdgAutostartLoginItem loginItem = item();
    // The autostart folder does not exist yet either; that counts as absent, and registering
    // creates it.
    EXPECT_EQ(loginItem.state(), State::absent);
    loginItem.registerItem();
    EXPECT_EQ(loginItem.state(), State::enabled);

    const auto written = DesktopEntry::parse(readFile(entryPath()));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->value("Type"), "Application");
    EXPECT_EQ(written->value("Name"), "Velmora");
    // The path with a space is quoted, so the session starts exactly this program.
    EXPECT_EQ(written->value("Exec"), "\"/opt/My Apps/velmora\"");
    // This mark is how a later registration knows that the entry is its own and may be replaced.
    EXPECT_TRUE(written->isTrue(DesktopEntryFile::managedKey));
    // The entry is alone in the folder, so no scratch file is left from writing it.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"com.quillhaven.velmora.desktop"});
    struct stat info {};
    ASSERT_EQ(::stat(entryPath().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits: the owner may write, everyone
    // may read.
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    // Another program's path makes the same entry someone else's program.
    EXPECT_EQ(item("/usr/bin/velmora").state(), State::otherProgram);
    // Registering again replaces our own entry.
    item("/usr/bin/velmora").registerItem();
    EXPECT_EQ(item("/usr/bin/velmora").state(), State::enabled);
}

TEST_F(XdgAutostartLoginItemTest, ReadsTheStateOfEntriesOthersWrote) {
    struct Case {
        const char* text;
        State state;
    };
    // Arguments after the program do not matter, and either of two keys can switch an entry off.
    // Without quotes the command ends at the space, so /opt/My Apps/velmora names the program
    // /opt/My, which is another one. A missing Exec or unreadable text also counts as another
    // program.
    const std::vector<Case> cases = {
        {"[Desktop Entry]\nType=Application\nExec=\"/opt/My Apps/velmora\" --x\n", State::enabled},
        {"[Desktop Entry]\nExec=\"/opt/My Apps/velmora\"\nHidden=true\n", State::disabled},
        {"[Desktop Entry]\nExec=\"/opt/My Apps/velmora\"\nX-GNOME-Autostart-enabled=false\n",
         State::disabled},
        {"[Desktop Entry]\nExec=/opt/My Apps/velmora\n", State::otherProgram},
        {"[Desktop Entry]\nName=Velmora\n", State::otherProgram},
        {"not a desktop entry\n", State::otherProgram},
    };
    for (const Case& item : cases) {
        writeEntry(item.text);
        // The loop variable hides the fixture's method of the same name, hence this->.
        EXPECT_EQ(this->item().state(), item.state) << item.text;
    }
    fs::remove(entryPath());
    // A folder under the entry's name cannot be read as an entry, and it must not pass for absent.
    fs::create_directory(entryPath());
    EXPECT_EQ(item().state(), State::otherProgram);
}

TEST_F(XdgAutostartLoginItemTest, LeavesWhatVelmoraDidNotWriteAlone) {
    const std::string theirs = "[Desktop Entry]\nType=Application\nExec=/usr/bin/theirs\n";
    writeEntry(theirs);
    try {
        item().registerItem();
        ADD_FAILURE() << "an entry of someone else's was replaced";
    } catch (const base::SystemError& error) {
        // The refusal has its own error code, which tells an entry that is in the way from a
        // failed write.
        EXPECT_TRUE(error.isPosix(EEXIST));
    }
    EXPECT_EQ(readFile(entryPath()), theirs);

    // A link in the entry's place is not followed or replaced.
    fs::remove(entryPath());
    // The target is never created, so the link dangles. If registering wrote through the link, the
    // target would exist afterwards.
    const fs::path target = home.path() / "target.desktop";
    fs::create_symlink(target, entryPath());
    EXPECT_THROW(item().registerItem(), base::SystemError);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(entryPath()));
}

TEST_F(XdgAutostartLoginItemTest, AFailedWriteLeavesNoEntryAndNoScratchFile) {
    // Made beforehand because folderNames throws when the folder is missing.
    fs::create_directories(folder());
    // Writes now fail as they would on a full disk.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::write, std::nullopt,
                        base::SystemError::fromErrno(ENOSPC));
    EXPECT_THROW(item().registerItem(), base::SystemError);
    EXPECT_TRUE(folderNames().empty());
    EXPECT_EQ(item().state(), State::absent);

    // A program no entry can name is refused before anything is written.
    files.reset();
    // The desktop entry format does not allow an equals sign in the path of the program. The
    // injected failure was cleared just before, so this error comes from the path itself.
    EXPECT_THROW(item("/opt/a=b/velmora").registerItem(), base::SystemError);
    EXPECT_TRUE(folderNames().empty());
}

} // namespace
} // namespace velmora::live
