/*
 * Runs the trash helper as a child process on a temporary folder tree, then checks its exit status
 * and what is left on disk. The fixture builds an application folder with one bundle, a Trash and
 * an unrelated folder, and records the bundle's device and inode as text. The tests hand these to
 * runHelper as they are, after the tree was changed behind them, or with an argument altered. A
 * refusal has to leave the checked bundle and its bystanders where they are.
 */
#include "live/trashhelper/TrashHelperStatus.h"

#include "base/TemporaryDirectory.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// POSIX has the program declare this itself; runHelper reads it to build the child's environment.
extern char** environ;

namespace velmora::live::trashhelper {
namespace {

namespace fs = std::filesystem;

// The helper run directly, unprivileged, on folders this user owns; `invokingUser` stands for
// the user pkexec names.
TrashHelperStatus runHelper(const std::vector<std::string>& arguments,
                            std::optional<uid_t> invokingUser = std::nullopt) {
    // The arguments are copied because posix_spawn wants writable char pointers. The pointers are
    // taken only when the vector is complete, since growing it could move the strings they point
    // into.
    std::vector<std::string> argumentCopies{VELMORA_TRASH_HELPER};
    argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : argumentCopies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // A PKEXEC_UID inherited from the test run is dropped, so that only `invokingUser` decides
        // whether the helper sees one.
        if (!std::string_view(*variable).starts_with("PKEXEC_UID=")) {
            environment.emplace_back(*variable);
        }
    }
    if (invokingUser) {
        environment.push_back("PKEXEC_UID=" + std::to_string(*invokingUser));
    }
    std::vector<char*> envp;
    for (auto& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    EXPECT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    // An exit code exists only after a normal exit, so a helper killed by a signal is reported
    // here and not mistaken for a status.
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<TrashHelperStatus>(WEXITSTATUS(status));
}

class PrivilegedTrashMoveTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of one test, after the root was emptied. It therefore
    // has to record device and inode afresh, as a recreated bundle may have another inode.
    void SetUp() override {
        fs::create_directories(bundle / "Contents");
        fs::create_directories(files);
        fs::create_directories(elsewhere);
        struct stat status {};
        // lstat describes the entry itself; stat would follow a link and record the identity of
        // its target.
        ASSERT_EQ(::lstat(bundle.c_str(), &status), 0);
        device = std::to_string(status.st_dev);
        inode = std::to_string(status.st_ino);
    }
    // The launcher's argument list for the bundle as it was checked in SetUp.
    std::vector<std::string> arguments() const {
        // The order is source, device, inode, destination and application folder. The cases that
        // spell out their own list keep to it.
        return {bundle.string(), device, inode, (files / "Foo.app").string(),
                applications.string()};
    }
    // Moves `path` to `aside` and puts a link to `target` in its place.
    static void swapForLink(const fs::path& path, const fs::path& target, const fs::path& aside) {
        // The rename has to come first, because the link needs the freed name. The original
        // survives under `aside`, where a test can still look for it.
        fs::rename(path, aside);
        fs::create_directory_symlink(target, path);
    }

    // Declared first, so the directory exists before the paths below are built from it and
    // outlives them.
    base::TemporaryDirectory temporary;
    // Links in the temporary folder's own path are resolved here. The helper refuses an
    // application folder reached through a link, so such a link would make valid cases fail.
    fs::path root = fs::canonical(temporary.path());
    fs::path applications = root / "home/Applications";
    fs::path bundle = applications / "Foo.app";
    fs::path files = root / "data/Trash/files";
    fs::path elsewhere = root / "elsewhere";
    std::string device;
    std::string inode;
};

TEST_F(PrivilegedTrashMoveTest, MovesTheCheckedBundleIntoTheTrash) {
    EXPECT_EQ(runHelper(arguments()), TrashHelperStatus::moved);
    EXPECT_FALSE(fs::exists(bundle));
    EXPECT_TRUE(fs::exists(files / "Foo.app/Contents"));
    // Also from a folder below an application folder.
    fs::create_directories(applications / "Utilities/Bar.app");
    struct stat status {};
    ASSERT_EQ(::lstat((applications / "Utilities/Bar.app").c_str(), &status), 0);
    // The destination is called Bar 2.app, so the trashed name comes from the argument and not
    // from the source. The last argument is still the outer application folder, two levels above
    // the bundle.
    EXPECT_EQ(runHelper({(applications / "Utilities/Bar.app").string(),
                         std::to_string(status.st_dev), std::to_string(status.st_ino),
                         (files / "Bar 2.app").string(), applications.string()}),
              TrashHelperStatus::moved);
    EXPECT_TRUE(fs::exists(files / "Bar 2.app"));
}

// What another process of the user can do between the launcher's checks and the helper.
TEST_F(PrivilegedTrashMoveTest, RefusesFoldersAndBundlesSwappedAfterTheCheck) {
    // It bears the same name as the checked bundle, so a link put in place of the application
    // folder leads to a real Foo.app that could be moved by mistake.
    const fs::path unrelated = elsewhere / "Applications/Foo.app";
    const fs::path trashAside = root / "trash-aside";
    const fs::path applicationsAside = root / "applications-aside";
    const fs::path bundleAside = root / "bundle-aside";
    struct Case {
        const char* name;
        std::function<void()> swap;
        TrashHelperStatus status;
        fs::path original; // where the checked bundle is after the swap, and must stay
    };
    const Case cases[] = {
        {"the Trash's files folder for a link", [&] { swapForLink(files, elsewhere, trashAside); },
         TrashHelperStatus::trashNotSafe, bundle},
        {"the Trash for a link", [&] { swapForLink(files.parent_path(), elsewhere, trashAside); },
         TrashHelperStatus::trashNotSafe, bundle},
        {"the application folder for a link to an unrelated bundle",
         [&] { swapForLink(applications, unrelated.parent_path(), applicationsAside); },
         TrashHelperStatus::applicationFolderNotSafe, applicationsAside / "Foo.app"},
        {"a folder above it for a link",
         [&] { swapForLink(applications.parent_path(), elsewhere, applicationsAside); },
         TrashHelperStatus::applicationFolderNotSafe, applicationsAside / "Applications/Foo.app"},
        {"the bundle for another folder",
         [&] {
             // The path stays the same but the folder is new. The original still exists under
             // another name, so its inode cannot be given to the replacement.
             fs::rename(bundle, bundleAside);
             fs::create_directories(bundle);
         },
         TrashHelperStatus::sourceChanged, bundleAside},
        {"the bundle for a link to itself",
         [&] {
             // Following this link would reach the very folder with the recorded inode. The
             // refusal therefore shows that the entry itself is compared, not what it points to.
             fs::rename(bundle, bundleAside);
             fs::create_directory_symlink(bundleAside, bundle);
         },
         TrashHelperStatus::sourceChanged, bundleAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty root, as the previous swap left links and set-aside
        // folders behind. remove_all deletes a link without touching its target.
        for (const fs::path& entry : fs::directory_iterator(root)) {
            fs::remove_all(entry);
        }
        SetUp();
        fs::create_directories(unrelated / "Contents");
        // The list holds the identity recorded before the swap, as the launcher would have passed
        // it.
        const std::vector<std::string> checked = arguments();
        c.swap();
        EXPECT_EQ(runHelper(checked), c.status);
        EXPECT_TRUE(fs::exists(c.original / "Contents"));
        EXPECT_TRUE(fs::exists(unrelated / "Contents"));
        // Nothing arrived in the Trash, wherever its folders now lead.
        for (const fs::path& place :
             {files / "Foo.app", trashAside / "Foo.app", trashAside / "files/Foo.app",
              elsewhere / "Foo.app", elsewhere / "files/Foo.app"}) {
            EXPECT_FALSE(fs::exists(place)) << place;
        }
    }
}

// The tree is built once for all cases, which works because each one must be refused: a case that
// moved the bundle would spoil those after it.
TEST_F(PrivilegedTrashMoveTest, KeepsItsConfinementAndNeverReplaces) {
    fs::create_directories(files / "Taken.app/Contents");
    const std::string other = (root / "Other").string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<uid_t> invokingUser;
        TrashHelperStatus status;
    };
    const std::string app = bundle.string();
    const std::string trashed = (files / "Foo.app").string();
    const std::string folder = applications.string();
    // "Not a bundle" passes the root as application folder, so the source does lie below the
    // folder given and only its name is wrong. "Another user's Trash" keeps a valid list and
    // changes only the user id. The inode "12x" begins with digits, so a number parser that stops
    // at the first other character must still refuse it.
    const Case cases[] = {
        {"a taken name",
         {app, device, inode, (files / "Taken.app").string(), folder},
         {},
         TrashHelperStatus::destinationTaken},
        {"outside the application folders",
         {app, device, inode, trashed, other},
         {},
         TrashHelperStatus::applicationFolderNotSafe},
        {"the application folder itself",
         {folder + "/Foo.app", device, inode, trashed, app},
         {},
         TrashHelperStatus::applicationFolderNotSafe},
        {"not a Trash",
         {app, device, inode, (root / "data/Other/files/Foo.app").string(), folder},
         {},
         TrashHelperStatus::trashNotSafe},
        {"another user's Trash", arguments(), ::getuid() + 1, TrashHelperStatus::trashNotSafe},
        {"another identity",
         {app, device, "1", trashed, folder},
         {},
         TrashHelperStatus::sourceChanged},
        {"too few arguments", {app, device, inode, trashed}, {}, TrashHelperStatus::badArguments},
        {"a relative path",
         {"Applications/Foo.app", device, inode, trashed, folder},
         {},
         TrashHelperStatus::badArguments},
        {"a parent step",
         {folder + "/../Applications/Foo.app", device, inode, trashed, folder},
         {},
         TrashHelperStatus::badArguments},
        {"a doubled separator",
         {folder + "//Foo.app", device, inode, trashed, folder},
         {},
         TrashHelperStatus::badArguments},
        {"not a bundle",
         {folder, device, inode, trashed, root.string()},
         {},
         TrashHelperStatus::badArguments},
        {"a destination that is no bundle",
         {app, device, inode, files.string() + "/x", folder},
         {},
         TrashHelperStatus::badArguments},
        {"an identity that is no number",
         {app, device, "12x", trashed, folder},
         {},
         TrashHelperStatus::badArguments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runHelper(c.arguments, c.invokingUser), c.status);
        EXPECT_TRUE(fs::exists(bundle));
        EXPECT_TRUE(fs::exists(files / "Taken.app/Contents"));
    }
}

} // namespace
} // namespace velmora::live::trashhelper
