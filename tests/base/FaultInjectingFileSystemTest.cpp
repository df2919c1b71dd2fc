/*
 * Tests a file system that wraps a real one and fails chosen calls. A failure is registered for an
 * operation and a path, or for any path, and a matching call reports it in place of doing its
 * work; other calls go through to the disk. The tests act through the wrapper and look at the
 * result through the live file system, which injected failures cannot touch.
 */
#include "base/FaultInjectingFileSystem.h"

#include "base/ErrnoOf.h"
#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace velmora::base {
namespace {

namespace fs = std::filesystem;
using Operation = FaultInjectingFileSystem::Operation;
using testing::errnoOf;

// Both file systems see the same temporary folder. The wrapper is built on live and is declared
// after it, so live exists first and is destroyed last.
class FaultInjectingFileSystemTest : public ::testing::Test {
protected:
    fs::path at(const fs::path& relative) const { return folder.path() / relative; }

    TemporaryDirectory folder;
    LiveFileSystem live;
    FaultInjectingFileSystem files{live};
};

TEST_F(FaultInjectingFileSystemTest, PassesCallsThroughUntilAFailureIsInjected) {
    files.replaceAtomically(at("doc"), "one");
    EXPECT_EQ(files.readAll(at("doc")), "one");

    files.injectFailure(Operation::replaceAtomically, at("doc"), SystemError::fromErrno(ENOSPC));
    EXPECT_EQ(errnoOf([&] { files.replaceAtomically(at("doc"), "two"); }), ENOSPC);
    // Asked twice because a failure stays in force until reset() unless it is registered as a
    // one-time failure.
    EXPECT_EQ(errnoOf([&] { files.replaceAtomically(at("doc"), "two"); }), ENOSPC);
    EXPECT_EQ(live.readAll(at("doc")), "one"); // the call never reached the disk
    EXPECT_NO_THROW(files.replaceAtomically(at("other"), "x"));

    files.reset();
    files.replaceAtomically(at("doc"), "two");
    EXPECT_EQ(files.readAll(at("doc")), "two");
}

TEST_F(FaultInjectingFileSystemTest, OnceFailuresFireOnceAndAnyPathFailuresEverywhere) {
    live.replaceAtomically(at("doc"), "bytes");
    // No path means any path, and the final true makes the failure fire once, so the second read
    // succeeds.
    files.injectFailure(Operation::readAll, std::nullopt, SystemError::fromErrno(EACCES), true);
    EXPECT_EQ(errnoOf([&] { files.readAll(at("doc")); }), EACCES);
    EXPECT_EQ(files.readAll(at("doc")), "bytes");

    const SystemError cocoa("NSCocoaErrorDomain", 513, "not permitted");
    files.injectFailure(Operation::list, std::nullopt, cocoa);
    try {
        files.list(folder.path());
        FAIL();
    } catch (const SystemError& error) {
        EXPECT_EQ(error, cocoa);
    }
    // The error comes from another domain than POSIX, for which errnoOf() answers -2. It also
    // shows that the any-path failure still holds for a second folder.
    EXPECT_EQ(errnoOf([&] { files.list(at("elsewhere")); }), -2);
}

TEST_F(FaultInjectingFileSystemTest, PathsMatchAfterNormalisation) {
    live.createDirectories(at("dir"));
    // The path reduces to dir/file by its text alone; dir/sub does not exist on disk. The parent
    // folder itself must not match.
    files.injectFailure(Operation::typeOf, at("dir/./sub/../file"), SystemError::fromErrno(EIO));
    EXPECT_EQ(errnoOf([&] { files.typeOf(at("dir/file")); }), EIO);
    EXPECT_EQ(files.typeOf(at("dir")), FileType::directory);
}

TEST_F(FaultInjectingFileSystemTest, RenameAnswersTheCodeAndExistsAnswersFalse) {
    live.replaceAtomically(at("a"), "A");
    files.injectFailure(Operation::renameExclusive, at("b"), SystemError::fromErrno(EXDEV));
    // This call returns its error code, with 0 for success, where the others throw, so the
    // injected error comes back as a plain value.
    EXPECT_EQ(files.renameExclusive(at("a"), at("b")), EXDEV); // matched on the destination
    EXPECT_TRUE(live.exists(at("a")));
    EXPECT_EQ(files.renameExclusive(at("a"), at("c")), 0);

    files.injectFailure(Operation::exists, at("c"), SystemError::fromErrno(EIO));
    // exists() has only true and false to answer with, so the injected error turns into false
    // although the file is there.
    EXPECT_FALSE(files.exists(at("c")));
    EXPECT_TRUE(live.exists(at("c")));
}

TEST_F(FaultInjectingFileSystemTest, CreatedFilesFailOnWriteOrClose) {
    // Failures of write and close are matched by the path the file was created under. Creating the
    // file is an operation of its own and still succeeds.
    files.injectFailure(Operation::write, at("w"), SystemError::fromErrno(ENOSPC), true);
    files.injectFailure(Operation::close, at("c"), SystemError::fromErrno(EIO));

    auto written = files.createExclusive(at("w"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(errnoOf([&] { written->write("abc", 3); }), ENOSPC);
    // The one-time failure is used up, so this write reaches the disk. The file holds "abc" once,
    // which shows that the failed write left nothing behind.
    EXPECT_EQ(written->write("abc", 3), 3u);
    written->close();
    EXPECT_EQ(live.readAll(at("w")), "abc");

    auto closed = files.createExclusive(at("c"));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->write("abc", 3), 3u);
    EXPECT_EQ(errnoOf([&] { closed->close(); }), EIO);

    EXPECT_EQ(files.createExclusive(at("w")), nullptr); // a taken name still answers nothing
    files.injectFailure(Operation::createExclusive, at("x"), SystemError::fromErrno(EROFS));
    EXPECT_EQ(errnoOf([&] { files.createExclusive(at("x")); }), EROFS);
    EXPECT_FALSE(live.exists(at("x")));
}

TEST_F(FaultInjectingFileSystemTest, ShortWritesStopAtTheLimit) {
    // The limit counts bytes over several writes: after 3 of 4 the next write of four bytes takes
    // 1, and the one after that takes 0. Short writes are reported by the count returned, not by
    // an error, so callers must check it.
    files.limitWrites(4);
    auto file = files.createExclusive(at("short"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write("abc", 3), 3u);
    EXPECT_EQ(file->write("defg", 4), 1u);
    EXPECT_EQ(file->write("hij", 3), 0u);
    file->close();
    EXPECT_EQ(live.readAll(at("short")), "abcd");

    files.limitWrites(std::nullopt);
    auto unlimited = files.createExclusive(at("long"));
    EXPECT_EQ(unlimited->write("abcdefgh", 8), 8u);
    unlimited->close();
}

TEST_F(FaultInjectingFileSystemTest, EveryOtherOperationCanFail) {
    live.createDirectories(at("tree"));
    const SystemError error = SystemError::fromErrno(EPERM);
    files.injectFailure(Operation::createDirectories, at("new"), error);
    files.injectFailure(Operation::remove, at("tree"), error);
    files.injectFailure(Operation::removeAll, at("tree"), error);
    // A copy is matched on its destination, like a rename, and not on the tree it reads.
    files.injectFailure(Operation::copyTree, at("copy"), error);
    files.injectFailure(Operation::status, at("tree"), error);

    EXPECT_EQ(errnoOf([&] { files.createDirectories(at("new")); }), EPERM);
    EXPECT_EQ(errnoOf([&] { files.remove(at("tree")); }), EPERM);
    EXPECT_EQ(errnoOf([&] { files.removeAll(at("tree")); }), EPERM);
    EXPECT_EQ(errnoOf([&] { files.copyTree(at("tree"), at("copy")); }), EPERM);
    EXPECT_EQ(errnoOf([&] { files.status(at("tree")); }), EPERM);
    EXPECT_FALSE(live.exists(at("new")));
    // The tree is still there after both remove calls, so an injected failure comes before any
    // work on the disk.
    EXPECT_TRUE(live.exists(at("tree")));
    EXPECT_FALSE(live.exists(at("copy")));
}

TEST_F(FaultInjectingFileSystemTest, AnActionRunsOnceJustBeforeItsCall) {
    live.createDirectories(at("dir/sub"));
    int runs = 0;
    // Stages a change between a caller's decision and its call. The action works through live, so
    // it does not pass through the wrapper again while a call is in progress.
    files.injectAction(Operation::list, at("dir/sub"), [&] {
        ++runs;
        live.removeAll(at("dir/sub"));
    });
    EXPECT_EQ(files.list(at("dir")), std::vector<std::string>{"sub"}); // another path
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(errnoOf([&] { files.list(at("dir/sub")); }), ENOENT); // removed, then listed
    EXPECT_EQ(runs, 1);
    live.createDirectories(at("dir/sub"));
    // The folder is back and the action is used up, so the same call now succeeds and finds it
    // empty.
    EXPECT_TRUE(files.list(at("dir/sub")).empty());
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace velmora::base
