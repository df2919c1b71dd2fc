/*
 * Exercises RecoverableFiles, the steps for judging, preserving and replacing a main file with a
 * backup, using a tiny document of one text field. The fixture supplies file names, a file system
 * and a decoder that sorts bytes into valid, newer or corrupt; judging adds missing and
 * unreadable. Replacing the main file first judges what is on disk, then sets damaged bytes aside,
 * keeps a good file as the previous one, and writes the new content last. The caller's `pending`
 * bytes are damage found earlier that still has to be preserved, and they outlast a failed attempt
 * to do so.
 */
#include "storage/RecoverableFiles.h"

#include "storage/SchemaVersionHeader.h"

#include "StoreFixture.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora::storage {
namespace {

using base::Bytes;
using base::FaultInjectingFileSystem;
using core::LauncherError;
using Operation = FaultInjectingFileSystem::Operation;

// A stand-in document: {"schemaVersion": 1, "text": "..."}; a higher version is newer.
struct Note {
    std::string text;
    // Lets judged results that contain a note be compared as a whole.
    friend bool operator==(const Note&, const Note&) = default;
};

using Files = RecoverableFiles<Note>;

Files::Decoded decodeNote(const Bytes& bytes) {
    // The header is looked at before the body, so {"schemaVersion": 4, "text": 12} counts as newer
    // although its text has the wrong type.
    const auto header = SchemaVersionHeader::decode(bytes);
    if (header && header->schemaVersion > 1) {
        return Files::Decoded::newer(LauncherError::unsupportedVersion(header->schemaVersion));
    }
    try {
        const base::Json json = base::parseJson(bytes);
        // Valid JSON is not enough: a file without a readable header, or with a version below 1,
        // falls through to corrupt.
        if (header && header->schemaVersion == 1) {
            return Files::Decoded::valid(Note{base::requireString(json, "text")});
        }
    } catch (const base::JsonDecodeError&) {
    }
    // Also reached when parsing fails or "text" is not a string, because the handler above
    // swallows the decode error.
    return Files::Decoded::corrupt();
}

// The text goes in without escaping, so it must not contain quotes or backslashes.
Bytes note(const std::string& text) {
    return R"({"schemaVersion": 1, "text": ")" + text + "\"}";
}

// A file system on which every exclusive create finds its name taken.
class EveryNameTaken final : public base::FileSystem {
public:
    // This and the other plain forwards work on the real disk, so a test using this class departs
    // from normal only at exclusive creation.
    Bytes readAll(const std::filesystem::path& path, std::size_t maxBytes) const override {
        return live.readAll(path, maxBytes);
    }
    base::ReplaceResult replaceAtomically(const std::filesystem::path& path, const Bytes& bytes,
                                          unsigned mode) override {
        return live.replaceAtomically(path, bytes, mode);
    }
    void replaceWithLink(const std::filesystem::path& source,
                         const std::filesystem::path& target) override {
        live.replaceWithLink(source, target);
    }
    void append(const std::filesystem::path& path, const Bytes& bytes, unsigned mode) override {
        live.append(path, bytes, mode);
    }
    std::unique_ptr<base::WritableFile> createExclusive(const std::filesystem::path&,
                                                        unsigned) override {
        // Null means that the name is taken and another may be tried, as opposed to a thrown
        // error. The count shows how often the caller tried.
        ++attempts;
        return nullptr;
    }
    int renameExclusive(const std::filesystem::path& from,
                        const std::filesystem::path& to) override {
        return live.renameExclusive(from, to);
    }
    void createDirectories(const std::filesystem::path& path, unsigned mode) override {
        live.createDirectories(path, mode);
    }
    std::optional<base::FileType> typeOf(const std::filesystem::path& path) const override {
        return live.typeOf(path);
    }
    std::optional<base::FileStatus> status(const std::filesystem::path& path) const override {
        return live.status(path);
    }
    bool exists(const std::filesystem::path& path) const override { return live.exists(path); }
    std::vector<std::string> list(const std::filesystem::path& directory) const override {
        return live.list(directory);
    }
    void remove(const std::filesystem::path& path) override { live.remove(path); }
    void removeAll(const std::filesystem::path& path) override { live.removeAll(path); }
    void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) override {
        live.copyTree(from, to);
    }
    std::unique_ptr<base::FileLock> tryLockExclusive(const std::filesystem::path& path,
                                                     unsigned mode) override {
        return live.tryLockExclusive(path, mode);
    }

    int attempts = 0;

private:
    base::LiveFileSystem live;
};

// Offers ready-made settings for the fixture's folder, and a way to turn an expected failure into
// a value.
class RecoverableFilesTest : public StoreFixture {
protected:
    // The result keeps a plain pointer to the file system, so the one passed in has to outlive it.
    Files filesOn(base::FileSystem& fileSystem, std::filesystem::path directory) const {
        Files result;
        result.directory = std::move(directory);
        result.mainFileName = "note.json";
        result.previousFileName = "note.previous.json";
        // Prefix, a fresh UUID and suffix together make the name of a preserved file.
        result.corruptFilePrefix = "note.corrupt.";
        result.corruptFileSuffix = ".json";
        result.noun = "note";
        result.fileManager = &fileSystem;
        result.decode = &decodeNote;
        return result;
    }

    // `pending` is passed by reference so that a test can see afterwards whether the damaged bytes
    // are still waiting. Errors of other types pass through and fail the test.
    LauncherError replaceFailure(const Bytes& with, std::optional<Bytes>& pending) {
        try {
            recoverable.replaceMain(with, pending);
        } catch (const LauncherError& error) {
            return error;
        }
        // Reached when nothing was thrown. The placeholder below gives the caller something to
        // compare, and it does not match a real reason.
        ADD_FAILURE() << "replaceMain did not fail";
        return LauncherError::storageFailure("<none>");
    }

    // The names contain random UUIDs, so files are found by prefix and their order says nothing
    // about when they were preserved.
    std::vector<std::string> corruptNames() const {
        std::vector<std::string> result;
        for (const auto& name : names()) {
            if (name.starts_with("note.corrupt.")) {
                result.push_back(name);
            }
        }
        return result;
    }

    Files recoverable = filesOn(files, folder.path());
};

TEST_F(RecoverableFilesTest, JudgesEveryKindOfFile) {
    write("valid.json", note("hello"));
    // Number 12 would be a wrong type for the text, but a version above 1 settles the matter
    // first.
    write("newer.json", R"({"schemaVersion": 4, "text": 12})");
    write("corrupt.json", "not json");
    std::filesystem::create_directory(path("folder.json"));

    EXPECT_EQ(recoverable.judge(path("valid.json")), Files::Judged::valid(Note{"hello"}));
    EXPECT_EQ(recoverable.judge(path("newer.json")),
              Files::Judged::newer(LauncherError::unsupportedVersion(4)));
    // A corrupt verdict carries the bytes along, so they can be preserved later without reading
    // the file again.
    EXPECT_EQ(recoverable.judge(path("corrupt.json")), Files::Judged::corrupt("not json"));
    EXPECT_EQ(recoverable.judge(path("absent.json")), Files::Judged::missing());
    // A directory exists but cannot be read as a file. It is kept apart from a missing one,
    // because something there must not be overwritten.
    EXPECT_EQ(recoverable.judge(path("folder.json")),
              Files::Judged::unreadable("folder.json exists but could not be read "
                                        "(NSPOSIXErrorDomain " +
                                        std::to_string(EISDIR) + ")"));
}

TEST_F(RecoverableFilesTest, JudgesByTheUnderlyingError) {
    write("wrapped.json", note("x"));
    write("denied.json", note("x"));
    // Both files exist on disk, so the verdicts below come from the injected errors. Here the
    // outer error has ENOENT beneath it, and that inner code is what makes the file count as
    // missing.
    const auto noSuchFile = std::make_shared<const base::SystemError>(posix(ENOENT));
    files.injectFailure(Operation::readAll, path("wrapped.json"),
                        base::SystemError("NSCocoaErrorDomain", 256, "read failed", noSuchFile));
    // With no underlying error to look at, the outer domain and code are reported and the file
    // counts as unreadable.
    files.injectFailure(Operation::readAll, path("denied.json"),
                        base::SystemError("NSCocoaErrorDomain", 257, "no permission"));

    EXPECT_EQ(recoverable.judge(path("wrapped.json")), Files::Judged::missing());
    EXPECT_EQ(recoverable.judge(path("denied.json")),
              Files::Judged::unreadable(
                  "denied.json exists but could not be read (NSCocoaErrorDomain 257)"));
}

TEST_F(RecoverableFilesTest, PreservesUnderAFreshUpperCaseUuidName) {
    recoverable.preserve("damaged one");
    recoverable.preserve("damaged two");
    const auto corrupt = corruptNames();
    ASSERT_EQ(corrupt.size(), 2u);
    for (const auto& name : corrupt) {
        // "note.corrupt." takes 13 characters and ".json" 5, so what remains between them is the
        // UUID.
        const std::string uuid = name.substr(13, name.size() - 13 - 5);
        ASSERT_TRUE(base::Uuid::parse(uuid)) << name;
        // Printing the parsed UUID gives its standard form, so equality means that the name used
        // the same letter case.
        EXPECT_EQ(base::Uuid::parse(uuid)->text(), uuid) << name;
        EXPECT_TRUE(name.ends_with(".json")) << name;
    }
    // Either file may come first in the listing. If the first holds "damaged one" the other is
    // checked, otherwise the first itself, so both texts must be present.
    EXPECT_EQ(read(corrupt[0]) == "damaged one" ? read(corrupt[1]) : read(corrupt[0]),
              "damaged two");
}

TEST_F(RecoverableFilesTest, GivesUpAfterTenTakenNames) {
    EveryNameTaken taken;
    // Points at the real folder, but through a file system that refuses every new name as taken.
    const Files crowded = filesOn(taken, folder.path());
    try {
        crowded.preserve("damaged");
        ADD_FAILURE() << "preserve did not fail";
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::storageFailure(
                             "could not allocate a unique corrupt preservation name"));
    }
    // The search has a limit: after ten taken names it ends with an error instead of trying for
    // ever.
    EXPECT_EQ(taken.attempts, 10);
}

TEST_F(RecoverableFilesTest, ReportsAPreservationThatCannotOpen) {
    // A thrown error differs from a taken name. Another UUID would not help on a read-only file
    // system, so the failure is reported with its errno.
    files.injectFailure(Operation::createExclusive, std::nullopt, posix(EROFS));
    try {
        recoverable.preserve("damaged");
        ADD_FAILURE() << "preserve did not fail";
    } catch (const LauncherError& error) {
        // The message names the kind of file without a UUID, so the text is the same on each run
        // and can be compared.
        EXPECT_EQ(error,
                  LauncherError::storageFailure("could not preserve corrupt note.corrupt.json "
                                                "(errno " +
                                                std::to_string(EROFS) + ")"));
    }
}

TEST_F(RecoverableFilesTest, CreatesTheStoreDirectoryWithItsParents) {
    const Files nested = filesOn(files, path("a/b/store"));
    std::optional<Bytes> pending;
    // None of the three folders exists yet. Replacing the main file creates them all before it
    // writes.
    nested.replaceMain(note("first"), pending);
    EXPECT_EQ(read("a/b/store/note.json"), note("first"));

    // A plain file in the place of a parent folder makes creation fail with ENOTDIR, which must
    // reach the caller as a storage error.
    write("blocker", "a file where a folder should be");
    const Files blocked = filesOn(files, path("blocker/store"));
    try {
        blocked.createDirectoryIfNeeded();
        ADD_FAILURE() << "no failure";
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::storageFailure("could not create store directory: " +
                                                       posix(ENOTDIR).localizedDescription()));
    }
}

TEST_F(RecoverableFilesTest, KeepsTheReplacedGoodFileAsThePreviousOne) {
    std::optional<Bytes> pending;
    // With no main file on disk there is nothing to back up, so just one file results.
    recoverable.replaceMain(note("one"), pending);
    EXPECT_EQ(names(), std::vector<std::string>{"note.json"});

    // The file now on disk is valid, so it becomes the previous one before "two" takes its place.
    recoverable.replaceMain(note("two"), pending);
    EXPECT_EQ(read("note.json"), note("two"));
    EXPECT_EQ(read("note.previous.json"), note("one"));
    EXPECT_TRUE(corruptNames().empty());
}

TEST_F(RecoverableFilesTest, CopiesTheBackupWhereTheFileSystemHasNoHardLinks) {
    std::optional<Bytes> pending;
    recoverable.replaceMain(note("one"), pending);
    // EXDEV stands for a place where hard links cannot be made. The backup is then written as a
    // copy, and the caller sees no difference. Other link errors, such as EIO in a later test, are
    // reported instead.
    files.injectFailure(Operation::replaceWithLink, std::nullopt, posix(EXDEV));

    recoverable.replaceMain(note("two"), pending);
    EXPECT_EQ(read("note.json"), note("two"));
    EXPECT_EQ(read("note.previous.json"), note("one"));
}

TEST_F(RecoverableFilesTest, TrustsAMainFileThatStillHoldsTheKnownGoodBytes) {
    std::optional<Bytes> pending;
    recoverable.replaceMain(note("one"), pending);
    int decodes = 0;
    // Wraps the normal decoder to count its calls, which is the visible sign of whether the main
    // file was judged again.
    recoverable.decode = [&decodes](const Bytes& bytes) {
        ++decodes;
        return decodeNote(bytes);
    };
    const Bytes knownGood = note("one");
    // The last argument holds the bytes that the caller believes are on disk. They match, so the
    // file is backed up without being decoded.
    recoverable.replaceMain(note("two"), pending, {}, &knownGood);
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(read("note.previous.json"), note("one"));

    // Changed behind the store's back: judged again, and a newer file is still never replaced.
    write("note.json", R"({"schemaVersion": 9})");
    // The caller still believes in "two" while the disk holds version 9. The mismatch forces one
    // decode, which finds the newer version and stops the replacement.
    const Bytes stale = note("two");
    EXPECT_THROW(recoverable.replaceMain(note("three"), pending, {}, &stale), LauncherError);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(read("note.json"), R"({"schemaVersion": 9})");
}

TEST_F(RecoverableFilesTest, PreservesAPendingDamagedMainOnceAndKeepsTheBackup) {
    write("note.json", "damaged");
    write("note.previous.json", note("last good"));
    // The pending bytes equal those still in the main file, so they are one piece of damage and
    // must give one preserved file, not two.
    std::optional<Bytes> pending = "damaged";

    recoverable.replaceMain(note("new"), pending);

    // Empty now that the bytes are on disk, so a later call has nothing left to preserve.
    EXPECT_FALSE(pending);
    const auto corrupt = corruptNames();
    ASSERT_EQ(corrupt.size(), 1u);
    EXPECT_EQ(read(corrupt[0]), "damaged");
    // A damaged main file is not worth keeping as the backup, so the last good one stays.
    EXPECT_EQ(read("note.previous.json"), note("last good"));
    EXPECT_EQ(read("note.json"), note("new"));
}

TEST_F(RecoverableFilesTest, PreservesADamagedMainThatAppearedAfterLoading) {
    write("note.previous.json", note("last good"));
    write("note.json", "damaged since");
    // Differs from what the main file holds now, so there are two separate pieces of damage and
    // both must be kept.
    std::optional<Bytes> pending = "damaged at load";

    recoverable.replaceMain(note("new"), pending);

    std::vector<Bytes> kept;
    for (const auto& name : corruptNames()) {
        kept.push_back(read(name));
    }
    // Random names give no fixed order, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<Bytes>{"damaged at load", "damaged since"}));
    EXPECT_EQ(read("note.previous.json"), note("last good"));
}

TEST_F(RecoverableFilesTest, NeverOverwritesANewerMainFile) {
    const Bytes newer = R"({"schemaVersion": 9})";
    write("note.json", newer);
    // Damage is waiting, yet the newer main file stops the call before anything is preserved. The
    // bytes stay pending and no other file appears.
    std::optional<Bytes> pending = "damaged";

    EXPECT_EQ(replaceFailure(note("new"), pending), LauncherError::unsupportedVersion(9));
    EXPECT_EQ(read("note.json"), newer);
    EXPECT_EQ(pending, "damaged");
    EXPECT_EQ(names(), std::vector<std::string>{"note.json"});
}

TEST_F(RecoverableFilesTest, FailedStepsLeaveTheMainFileAsItWas) {
    write("note.json", note("current"));
    write("note.previous.json", note("older"));
    std::optional<Bytes> pending = "damaged";

    // Preservation fails: nothing changes and the damaged bytes stay pending.
    files.injectFailure(Operation::createExclusive, std::nullopt, posix(ENOSPC), true);
    EXPECT_EQ(replaceFailure(note("new"), pending).reason(),
              "could not preserve corrupt note.corrupt.json (errno " + std::to_string(ENOSPC) +
                  ")");
    EXPECT_EQ(pending, "damaged");
    EXPECT_EQ(read("note.json"), note("current"));
    EXPECT_EQ(read("note.previous.json"), note("older"));

    // The backup cannot be written: the main file is untouched.
    files.injectFailure(Operation::replaceWithLink, path("note.previous.json"), posix(EIO), true);
    EXPECT_EQ(replaceFailure(note("new"), pending),
              LauncherError::storageFailure("could not write backup: " +
                                            posix(EIO).localizedDescription()));
    EXPECT_EQ(read("note.json"), note("current"));
    EXPECT_EQ(read("note.previous.json"), note("older"));

    // Nor can it be copied where the file system has no hard links.
    files.injectFailure(Operation::replaceWithLink, path("note.previous.json"), posix(EXDEV), true);
    files.injectFailure(Operation::replaceAtomically, path("note.previous.json"), posix(EIO), true);
    EXPECT_EQ(replaceFailure(note("new"), pending),
              LauncherError::storageFailure("could not write backup: " +
                                            posix(EIO).localizedDescription()));
    EXPECT_EQ(read("note.previous.json"), note("older"));

    // The main file cannot be written: the old one stays whole.
    files.injectFailure(Operation::replaceAtomically, path("note.json"), posix(ENOSPC), true);
    EXPECT_EQ(replaceFailure(note("new"), pending),
              LauncherError::storageFailure("could not write note: " +
                                            posix(ENOSPC).localizedDescription()));
    EXPECT_EQ(read("note.json"), note("current"));

    // The main file cannot be read: nothing is written.
    files.injectFailure(Operation::readAll, path("note.json"), posix(EACCES), true);
    EXPECT_EQ(replaceFailure(note("new"), pending),
              LauncherError::storageFailure("could not save: note.json exists but could not be "
                                            "read (NSPOSIXErrorDomain " +
                                            std::to_string(EACCES) + ")"));
    EXPECT_EQ(read("note.json"), note("current"));
}

} // namespace
} // namespace velmora::storage
