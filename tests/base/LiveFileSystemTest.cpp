/*
 * Runs LiveFileSystem against real files in a temporary directory and compares its results with
 * what the operating system reports. Most failures are checked through errnoOf as exact errno
 * values, while some outcomes that a caller has to expect, such as a name already taken or a lock
 * already held, come back as return values. Besides the result, many tests look at what is left on
 * disk, since a failed or finished operation must leave no temporary or partial entry. Links,
 * pipes and folders are made with system calls where LiveFileSystem is not the one to create them.
 */
#include "base/LiveFileSystem.h"

#include "base/ErrnoOf.h"
#include "base/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::base {
namespace {

namespace fs = std::filesystem;
using testing::errnoOf;

// Googletest builds a new fixture object for each test, so every test starts with a temporary
// directory of its own and no names carry over.
class LiveFileSystemTest : public ::testing::Test {
protected:
    // An empty path gives the folder itself, which sortedList("") relies on. An absolute path
    // would drop the folder, because operator/ then keeps only its right side.
    fs::path at(const fs::path& relative) const { return folder.path() / relative; }

    // Writes through replaceAtomically, so an existing file is replaced by a new one rather than
    // written over, and the parent folder must already exist.
    void put(const fs::path& relative, const Bytes& bytes, unsigned mode = 0600) {
        files.replaceAtomically(at(relative), bytes, mode);
    }

    std::vector<std::string> sortedList(const fs::path& relative) const {
        std::vector<std::string> names = files.list(at(relative));
        // The order in which a directory yields its entries is unspecified, so the names are
        // sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    static unsigned modeOf(const fs::path& path) {
        struct stat info {};
        // lstat reports on a link itself, not on its target. The mask keeps the permission, set-ID
        // and sticky bits and drops the file type.
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    TemporaryDirectory folder;
    LiveFileSystem files;
};

TEST_F(LiveFileSystemTest, ReadAllReturnsEveryByteWithinTheLimit) {
    // The explicit length keeps the NUL byte and what follows it. The limit is inclusive: five
    // bytes pass a limit of 5, and a limit of 4 gives EFBIG instead of a shortened result.
    const Bytes bytes("a\0b\xFF\n", 5);
    put("file", bytes);
    EXPECT_EQ(files.readAll(at("file")), bytes);
    EXPECT_EQ(files.readAll(at("file"), 5), bytes);
    EXPECT_EQ(errnoOf([&] { files.readAll(at("file"), 4); }), EFBIG);

    put("empty", "");
    EXPECT_EQ(files.readAll(at("empty"), 0), "");

    // Larger than one read chunk.
    const Bytes large(200'000, 'x');
    put("large", large);
    EXPECT_EQ(files.readAll(at("large")), large);
    EXPECT_EQ(errnoOf([&] { files.readAll(at("large"), 199'999); }), EFBIG);
}

TEST_F(LiveFileSystemTest, ReadAllFailures) {
    EXPECT_EQ(errnoOf([&] { files.readAll(at("missing")); }), ENOENT);
    files.createDirectories(at("folder"));
    EXPECT_EQ(errnoOf([&] { files.readAll(at("folder")); }), EISDIR);
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    EXPECT_EQ(files.readAll(at("pipe")), ""); // a pipe without a writer must not block
}

TEST_F(LiveFileSystemTest, ReplaceAtomicallyWritesTheExactModeAndLeavesNoTemporaryFile) {
    // With this umask a file created as 0644 would end up as 0600, so the check below proves that
    // the requested mode wins. The umask belongs to the whole process and is put back right after
    // the write.
    const mode_t previous = ::umask(0077);
    put("doc.json", "old", 0644);
    ::umask(previous);
    EXPECT_EQ(modeOf(at("doc.json")), 0644u);

    put("doc.json", "new", 0600);
    EXPECT_EQ(files.readAll(at("doc.json")), "new");
    EXPECT_EQ(modeOf(at("doc.json")), 0600u);
    // A forgotten temporary file would show up here as a second name.
    EXPECT_EQ(sortedList(""), std::vector<std::string>{"doc.json"});
}

TEST_F(LiveFileSystemTest, ReplaceAtomicallyFailureKeepsTheTargetAndRemovesTheTemporaryFile) {
    files.createDirectories(at("taken/inside"));
    // A file cannot take the place of a folder that has entries. Which error is reported is left
    // open; what counts is that the folder stays and nothing is left beside it.
    EXPECT_NE(errnoOf([&] { put("taken", "bytes"); }), -1);
    EXPECT_EQ(files.typeOf(at("taken")), FileType::directory);
    EXPECT_EQ(sortedList(""), std::vector<std::string>{"taken"});

    EXPECT_EQ(errnoOf([&] { put("missing/doc.json", "bytes"); }), ENOENT);
    // The trailing slash asks for a folder, so this fails with EISDIR.
    EXPECT_EQ(errnoOf([&] { put("taken/", "bytes"); }), EISDIR);
}

TEST_F(LiveFileSystemTest, ReplaceWithLinkNamesTheSameFileAndLeavesNoTemporaryName) {
    put("main.json", "current");
    put("previous.json", "older");
    // The second name exists already, a case in which link(2) alone would fail with EEXIST.
    files.replaceWithLink(at("main.json"), at("previous.json"));
    EXPECT_EQ(files.readAll(at("previous.json")), "current");
    struct stat main {
    }, previous{};
    ASSERT_EQ(::stat(at("main.json").c_str(), &main), 0);
    ASSERT_EQ(::stat(at("previous.json").c_str(), &previous), 0);
    // Equal inode numbers show a hard link, not a copy. Replacing one name later puts a new file
    // under it, and the old content lives on under the other.
    EXPECT_EQ(main.st_ino, previous.st_ino);
    EXPECT_EQ(sortedList(""), (std::vector<std::string>{"main.json", "previous.json"}));

    // Replacing the main file afterwards leaves the linked copy as it was.
    put("main.json", "newer");
    EXPECT_EQ(files.readAll(at("previous.json")), "current");
    EXPECT_EQ(errnoOf([&] { files.replaceWithLink(at("missing.json"), at("previous.json")); }),
              ENOENT);
}

TEST_F(LiveFileSystemTest, CreateExclusiveWritesANewFileOnly) {
    std::unique_ptr<WritableFile> file = files.createExclusive(at("backup"), 0600);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write("hello", 5), 5u);
    EXPECT_EQ(file->write("", 0), 0u);
    file->close();
    // A closed file refuses both a write and a second close, so neither reaches a descriptor
    // number that the process may have given to another file.
    EXPECT_EQ(errnoOf([&] { file->write("x", 1); }), EBADF);
    EXPECT_EQ(errnoOf([&] { file->close(); }), EBADF);
    EXPECT_EQ(files.readAll(at("backup")), "hello");
    EXPECT_EQ(modeOf(at("backup")) & 0077, 0u);

    // A null result means that the name is taken, be it by a file or by a dangling link. Other
    // failures, such as a missing parent, are thrown.
    EXPECT_EQ(files.createExclusive(at("backup")), nullptr);
    ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
    EXPECT_EQ(files.createExclusive(at("dangling")), nullptr); // never written through a link
    EXPECT_EQ(files.readAll(at("backup")), "hello");
    EXPECT_EQ(errnoOf([&] { files.createExclusive(at("missing/backup")); }), ENOENT);
}

TEST_F(LiveFileSystemTest, AppendCreatesWithTheModeAndAddsAtTheEnd) {
    files.append(at("day.log"), "one\n", 0600);
    files.append(at("day.log"), "two\n", 0644);
    EXPECT_EQ(files.readAll(at("day.log")), "one\ntwo\n");
    EXPECT_EQ(modeOf(at("day.log")), 0600u); // an existing file keeps its mode

    // The file is created on demand, its parent folder is not.
    EXPECT_EQ(errnoOf([&] { files.append(at("missing/day.log"), "x"); }), ENOENT);
    files.createDirectories(at("folder"));
    EXPECT_EQ(errnoOf([&] { files.append(at("folder"), "x"); }), EISDIR);
}

TEST_F(LiveFileSystemTest, RenameExclusiveNeverReplaces) {
    put("a", "A");
    put("b", "B");
    // The errno value is returned here, not thrown: 0 for success, EEXIST for a taken name, ENOENT
    // for a missing source.
    EXPECT_EQ(files.renameExclusive(at("a"), at("b")), EEXIST);
    EXPECT_EQ(files.readAll(at("a")), "A");
    EXPECT_EQ(files.readAll(at("b")), "B");

    EXPECT_EQ(files.renameExclusive(at("a"), at("c")), 0);
    EXPECT_FALSE(files.exists(at("a")));
    EXPECT_EQ(files.readAll(at("c")), "A");
    EXPECT_EQ(files.renameExclusive(at("a"), at("d")), ENOENT);
}

TEST_F(LiveFileSystemTest, TryLockExclusiveHoldsOneLockAtATime) {
    auto first = files.tryLockExclusive(at("lock"), 0600);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(modeOf(at("lock")), 0600u);
    // Null means that the lock is held. This applies within one process too, so a second attempt
    // does not share the first one's lock.
    EXPECT_EQ(files.tryLockExclusive(at("lock")), nullptr) << "held by another open file";
    // The returned object owns the lock, and destroying it lets the next attempt succeed.
    first.reset();
    EXPECT_NE(files.tryLockExclusive(at("lock")), nullptr);

    fs::create_symlink(at("lock"), at("link"));
    // A link is refused as a lock file although its target is an ordinary file that nobody has
    // locked.
    EXPECT_EQ(errnoOf([&] { files.tryLockExclusive(at("link")); }), ELOOP);
    EXPECT_EQ(errnoOf([&] { files.tryLockExclusive(at("missing/lock")); }), ENOENT);
}

TEST_F(LiveFileSystemTest, CreateDirectoriesMakesEveryMissingParent) {
    files.createDirectories(at("a/b/c/"), 0700);
    EXPECT_EQ(files.typeOf(at("a/b/c")), FileType::directory);
    EXPECT_EQ(modeOf(at("a/b")) & 0077, 0u);
    EXPECT_NO_THROW(files.createDirectories(at("a/b/c")));
    EXPECT_NO_THROW(files.createDirectories(at("a/./b/../b/c")));

    put("a/file", "x");
    // A file in the way gives ENOTDIR both as the last component and as a parent. Only an existing
    // folder counts as success.
    EXPECT_EQ(errnoOf([&] { files.createDirectories(at("a/file")); }), ENOTDIR);
    EXPECT_EQ(errnoOf([&] { files.createDirectories(at("a/file/sub")); }), ENOTDIR);
    EXPECT_EQ(errnoOf([&] { files.createDirectories(""); }), ENOENT);
}

TEST_F(LiveFileSystemTest, TypeOfAndExistsTreatLinksDifferently) {
    put("file", "x");
    files.createDirectories(at("folder"));
    ASSERT_EQ(::symlink("file", at("link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);

    EXPECT_EQ(files.typeOf(at("file")), FileType::regular);
    EXPECT_EQ(files.typeOf(at("folder")), FileType::directory);
    EXPECT_EQ(files.typeOf(at("link")), FileType::symbolicLink);
    EXPECT_EQ(files.typeOf(at("dangling")), FileType::symbolicLink);
    EXPECT_EQ(files.typeOf(at("pipe")), FileType::other);
    EXPECT_EQ(files.typeOf(at("missing")), std::nullopt);
    // Looking below a regular file counts as absent, like a missing name, although the system
    // reports ENOTDIR rather than ENOENT for it.
    EXPECT_EQ(files.typeOf(at("file/below")), std::nullopt);

    EXPECT_TRUE(files.exists(at("link")));
    // exists follows links while typeOf does not, so a dangling link has a type and yet does not
    // exist.
    EXPECT_FALSE(files.exists(at("dangling")));
    EXPECT_FALSE(files.exists(at("missing")));
}

TEST_F(LiveFileSystemTest, StatusIsTheLinkItselfAndMovesWithTheContent) {
    put("file", "abc");
    ASSERT_EQ(::symlink("file", at("link").c_str()), 0);
    const auto file = files.status(at("file"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type, FileType::regular);
    EXPECT_EQ(file->size, 3u);
    // Two readings of an untouched file compare equal, so a difference between them signals a
    // change.
    EXPECT_EQ(files.status(at("file")), file);
    EXPECT_EQ(files.status(at("link"))->type, FileType::symbolicLink);
    EXPECT_NE(files.status(at("link"))->inode, file->inode);
    EXPECT_EQ(files.status(at("missing")), std::nullopt);
    EXPECT_EQ(files.status(at("file/below")), std::nullopt);

    // Times are nanoseconds since the epoch.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000, 0}};
    // UTIME_OMIT leaves the access time alone. The second entry sets the modification time to
    // 1,000,000 seconds, which is 10^15 nanoseconds, a product that needs the 64-bit factor below.
    ASSERT_EQ(::utimensat(AT_FDCWD, at("file").c_str(), times, 0), 0);
    const auto touched = files.status(at("file"));
    EXPECT_EQ(touched->modifiedNanoseconds, std::int64_t{1'000'000} * 1'000'000'000);
    EXPECT_EQ(touched->inode, file->inode);
    put("file", "abc"); // replaced: a new file of the same size
    // Size alone would miss this change. The inode differs because the new file is made while the
    // old one still exists.
    EXPECT_NE(files.status(at("file"))->inode, file->inode);
}

TEST_F(LiveFileSystemTest, ListNamesEntriesWithoutDotEntries) {
    EXPECT_TRUE(files.list(folder.path()).empty());
    put("one", "1");
    files.createDirectories(at("two"));
    ASSERT_EQ(::symlink("one", at("three").c_str()), 0);
    EXPECT_EQ(sortedList(""), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_EQ(errnoOf([&] { files.list(at("missing")); }), ENOENT);
    EXPECT_EQ(errnoOf([&] { files.list(at("one")); }), ENOTDIR);
}

TEST_F(LiveFileSystemTest, RemoveTakesFilesLinksAndEmptyFolders) {
    put("file", "x");
    ASSERT_EQ(::symlink("file", at("link").c_str()), 0);
    files.createDirectories(at("empty"));
    files.createDirectories(at("full/inner"));

    // The link goes first, while its target is still there, so that a removal which followed the
    // link would show as a lost file.
    files.remove(at("link"));
    EXPECT_EQ(files.readAll(at("file")), "x"); // the link's target stays
    files.remove(at("file"));
    files.remove(at("empty"));
    EXPECT_EQ(errnoOf([&] { files.remove(at("full")); }), ENOTEMPTY);
    EXPECT_EQ(errnoOf([&] { files.remove(at("missing")); }), ENOENT);
    EXPECT_EQ(sortedList(""), std::vector<std::string>{"full"});
}

TEST_F(LiveFileSystemTest, RemoveAllRemovesATreeWithoutFollowingLinks) {
    files.createDirectories(at("outside"));
    put("outside/keep", "k");
    files.createDirectories(at("tree/a/b"));
    put("tree/a/b/file", "x");
    put("tree/top", "y");
    // This link leads out of the tree. A removal that followed it would delete "keep" as well.
    ASSERT_EQ(::symlink(at("outside").c_str(), at("tree/a/link").c_str()), 0);

    files.removeAll(at("tree"));
    EXPECT_FALSE(files.typeOf(at("tree")));
    EXPECT_EQ(files.readAll(at("outside/keep")), "k");

    // A single file is accepted too, and a missing path is no error, whereas remove reports ENOENT
    // for it.
    files.removeAll(at("outside/keep"));
    EXPECT_FALSE(files.exists(at("outside/keep")));
    EXPECT_NO_THROW(files.removeAll(at("missing")));
}

TEST_F(LiveFileSystemTest, CopyTreeCopiesBytesModesFoldersAndLinks) {
    files.createDirectories(at("from/sub/deeper"));
    put("from/tool", "#!/bin/sh\n", 0751);
    put("from/sub/data", Bytes("\0\1\2", 3), 0640);
    put("from/sub/deeper/empty", "", 0600);
    ASSERT_EQ(::symlink("../tool", at("from/sub/link").c_str()), 0);
    // The mode comes last because a folder without write permission takes no new entries. The copy
    // faces the same order: fill "to/sub" first, then set 0500. Both folders are made writable
    // again at the end, so that their entries can be deleted.
    ASSERT_EQ(::chmod(at("from/sub").c_str(), 0500), 0); // read-only folders copy too

    files.copyTree(at("from"), at("to"));

    EXPECT_EQ(files.readAll(at("to/tool")), "#!/bin/sh\n");
    EXPECT_EQ(modeOf(at("to/tool")), 0751u);
    EXPECT_EQ(files.readAll(at("to/sub/data")), Bytes("\0\1\2", 3));
    EXPECT_EQ(modeOf(at("to/sub/data")), 0640u);
    EXPECT_EQ(files.readAll(at("to/sub/deeper/empty")), "");
    EXPECT_EQ(modeOf(at("to/sub")), 0500u);
    EXPECT_EQ(files.typeOf(at("to/sub/link")), FileType::symbolicLink);
    // The link text is copied unchanged, so the relative target now leads to the tool inside the
    // copy.
    EXPECT_EQ(fs::read_symlink(at("to/sub/link")), "../tool");
    ::chmod(at("from/sub").c_str(), 0700);
    ::chmod(at("to/sub").c_str(), 0700);
}

TEST_F(LiveFileSystemTest, CopyTreeOfASingleFileOrLink) {
    put("file", "x", 0604);
    files.copyTree(at("file"), at("copy"));
    EXPECT_EQ(files.readAll(at("copy")), "x");
    EXPECT_EQ(modeOf(at("copy")), 0604u);

    ASSERT_EQ(::symlink("nowhere", at("dangling").c_str()), 0);
    files.copyTree(at("dangling"), at("dangling-copy"));
    EXPECT_EQ(fs::read_symlink(at("dangling-copy")), "nowhere");
}

TEST_F(LiveFileSystemTest, CopyTreeRefusesAnExistingDestinationAndCleansUpAFailedCopy) {
    files.createDirectories(at("from"));
    put("from/file", "x");
    files.createDirectories(at("to"));
    put("to/mine", "keep");
    // An existing folder is neither merged into nor replaced, and a dangling link at the
    // destination counts as existing too.
    EXPECT_EQ(errnoOf([&] { files.copyTree(at("from"), at("to")); }), EEXIST);
    EXPECT_EQ(sortedList("to"), std::vector<std::string>{"mine"});
    ASSERT_EQ(::symlink("nowhere", at("link").c_str()), 0);
    EXPECT_EQ(errnoOf([&] { files.copyTree(at("from"), at("link")); }), EEXIST);

    ASSERT_EQ(::mkfifo(at("from/pipe").c_str(), 0600), 0);
    // A pipe cannot be copied. The source also holds a regular file, and the destination must be
    // gone whichever of the two was reached first.
    EXPECT_EQ(errnoOf([&] { files.copyTree(at("from"), at("copy")); }), ENOTSUP);
    EXPECT_FALSE(files.typeOf(at("copy"))); // no half copy left behind

    EXPECT_EQ(errnoOf([&] { files.copyTree(at("missing"), at("copy")); }), ENOENT);
}

} // namespace
} // namespace velmora::base
