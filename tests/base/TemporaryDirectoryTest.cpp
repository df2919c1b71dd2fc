/*
 * Creates temporary folders on the real file system and checks where they appear, who may use them
 * and when they vanish. Removal is tied to the lifetime of the object, so the tests put it in an
 * inner scope, keep a copy of its path and look at that path after the scope has closed.
 */
#include "base/TemporaryDirectory.h"

#include "base/LiveFileSystem.h"
#include "base/SystemError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace velmora::base {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so an unexpected special bit fails too.
    return info.st_mode & 07777;
}

TEST(TemporaryDirectoryTest, MakesAPrivateFolderAndRemovesItWithItsContents) {
    LiveFileSystem files;
    fs::path made;
    {
        TemporaryDirectory folder;
        made = folder.path();
        EXPECT_EQ(files.typeOf(made), FileType::directory);
        EXPECT_EQ(modeOf(made), 0700u);
        files.createDirectories(made / "a/b");
        files.replaceAtomically(made / "a/b/file", "x");
        // Takes the write permission from a folder that still has contents. An ordinary user
        // cannot delete entries in it, so the cleanup has to give the permission back first.
        ASSERT_EQ(::chmod((made / "a").c_str(), 0500), 0);
    }
    EXPECT_FALSE(files.typeOf(made));
}

TEST(TemporaryDirectoryTest, LivesUnderTmpdir) {
    TemporaryDirectory parent;
    const char* previous = std::getenv("TMPDIR");
    // Copied, because the text behind getenv's pointer may change once the variable is set again.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("TMPDIR", parent.path().c_str(), 1);
    {
        TemporaryDirectory child;
        EXPECT_EQ(child.path().parent_path(), parent.path());
    }
    if (previous != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    // The child has removed itself, and the variable was restored while the parent still existed.
    EXPECT_TRUE(LiveFileSystem().list(parent.path()).empty());
}

TEST(TemporaryDirectoryTest, MakesItsFolderInsideAGivenParentOnly) {
    TemporaryDirectory parent;
    fs::path made;
    {
        TemporaryDirectory child(parent.path(), "palisor-legacy-");
        made = child.path();
        EXPECT_EQ(made.parent_path(), parent.path());
        EXPECT_EQ(made.filename().string().rfind("palisor-legacy-", 0), 0u);
        // The prefix is followed by six more characters that make the name unique.
        EXPECT_EQ(made.filename().string().size(), std::string("palisor-legacy-").size() + 6);
        EXPECT_EQ(modeOf(made), 0700u);
    }
    EXPECT_FALSE(LiveFileSystem().exists(made));
    // A missing parent is not made on the way.
    EXPECT_THROW(TemporaryDirectory(parent.path() / "missing", "x-"), SystemError);
    // The failed attempt must leave nothing behind.
    EXPECT_FALSE(LiveFileSystem().exists(parent.path() / "missing"));
}

TEST(TemporaryDirectoryTest, MovingHandsTheFolderOver) {
    TemporaryDirectory first;
    const fs::path path = first.path();
    TemporaryDirectory second(std::move(first));
    // An empty path means that the object owns nothing, so its destructor leaves alone the folder
    // that now belongs to the second one.
    EXPECT_TRUE(first.path().empty());
    EXPECT_EQ(second.path(), path);

    TemporaryDirectory third;
    const fs::path replaced = third.path();
    // Assignment has two folders to deal with: it removes the one held so far and takes over the
    // other.
    third = std::move(second);
    EXPECT_EQ(third.path(), path);
    EXPECT_FALSE(LiveFileSystem().exists(replaced)); // the folder it held before is gone
    EXPECT_TRUE(LiveFileSystem().exists(path));
}

} // namespace
} // namespace velmora::base
