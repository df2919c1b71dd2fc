/*
 * Exercises LayoutStore's loading, saving and refusals against layout.json, its backup
 * layout.previous.json and the preserved layout.corrupt files. A typical test puts files in the
 * fixture's folder, loads, opens the store for writing, saves with the revision it expects, and
 * then reads the folder back to see which document ended up where. What load finds decides whether
 * later saves are accepted, whatever the write policy says. Further stores built inside a test
 * share the same folder, file system and executor, so they act as a restart of the program or as a
 * store with a log callback.
 */
#include "storage/LayoutStore.h"

#include "core/model/LayoutDocumentJson.h"

#include "ActorFixture.h"
#include "FixtureFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velmora::storage {
namespace {

using base::Bytes;
using base::Uuid;
using core::LauncherError;
using core::LayoutDocument;
using core::LayoutItem;
using Operation = base::FaultInjectingFileSystem::Operation;
using LoadResult = LayoutStore::LoadResult;

// A valid layout: one main page of `apps`, then a folder holding `folderApps` when given.
LayoutDocument layout(std::vector<std::string> apps, std::uint64_t revision = 0,
                      std::vector<std::string> folderApps = {}) {
    // Page and folder identifiers are random, so two calls with equal arguments give different
    // documents. A test that compares with the disk has to keep the very document it wrote.
    LayoutDocument document;
    document.revision = revision;
    core::LayoutPage page{Uuid::random(), {}};
    for (auto& app : apps) {
        page.items.push_back(LayoutItem::app(std::move(app)));
    }
    if (!folderApps.empty()) {
        // The same identifier goes into the page item and the folder record, so the item refers to
        // a folder that exists.
        const Uuid folderID = Uuid::random();
        page.items.push_back(LayoutItem::folder(folderID));
        document.folders.push_back(core::LayoutFolder{
            folderID, "Tools", core::FolderRole::user, {{Uuid::random(), std::move(folderApps)}}});
    }
    document.pages.push_back(std::move(page));
    return document;
}

// A schema-1 file with one main page of `count` applications.
Bytes legacyLayout(int count, std::uint64_t revision) {
    // References run from app0 to app(count - 1), so none repeats and a refused file cannot be
    // blamed on duplicates.
    std::vector<std::string> apps;
    for (int i = 0; i < count; ++i) {
        apps.push_back("bundle:com.example.app" + std::to_string(i));
    }
    base::Json json = core::toJson(layout(apps, revision));
    // Only the version number is overwritten; the rest keeps the shape that toJson gives a current
    // document.
    json["schemaVersion"] = 1;
    return json.dump();
}

// Empty still means one page. The page count is checked before pages[0] is read, and the page's
// identifier is left out of the comparison.
bool isEmptyDocument(const LayoutDocument& document) {
    return document.schemaVersion == 2 && document.revision == 0 && document.pages.size() == 1 &&
           document.pages[0].items.empty() && document.folders.empty();
}

// Keeps only the permission bits. A file that cannot be examined gives 0, so a comparison with
// 0600 fails instead of passing unnoticed.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A caller on `mainExecutor` that awaits a save and notes what happens in `order`.
base::Task<void> saveFrom(base::ManualExecutor& mainExecutor, LayoutStore& store,
                          LayoutDocument document, std::vector<std::string>& order) {
    // The executor, store and list are references used on both sides of the suspension, so the
    // caller must keep them alive until the task is done.
    order.push_back("save requested");
    // The expected revision is fixed at 0, so this helper suits a store that has not saved
    // anything yet.
    const std::uint64_t revision = co_await store.save(std::move(document), 0);
    order.push_back("saved revision " + std::to_string(revision));
    // The store works on its own executor; this checks that the coroutine was brought back to the
    // caller's one before it went on.
    EXPECT_TRUE(mainExecutor.isCurrent());
}

// GoogleTest builds a new fixture for each test, so every test starts with a store that has
// neither loaded nor been opened for writing.
class LayoutStoreTest : public ActorFixture {
protected:
    // Changes the write policy and nothing else. Tests load first, and a read-only verdict from
    // that load still refuses saves after this call.
    LayoutStore& openStore() {
        run(store.configureWritePolicy(StoreWritePolicy::writable));
        return store;
    }

    // Puts a document on disk behind the store's back, in the store's own encoding. The revision
    // is written as given, where a save would raise it by one.
    void writeLayout(const std::string& name, const LayoutDocument& document) {
        write(name, LayoutStore::encodeDocument(document));
    }

    // Preserved files carry a fresh UUID in their names, so tests can find them only by prefix.
    std::vector<std::string> corruptNames() const {
        std::vector<std::string> result;
        for (const auto& name : names()) {
            if (name.starts_with("layout.corrupt.")) {
                result.push_back(name);
            }
        }
        return result;
    }

    // The folder, file system and executor are inherited, so they exist before this member is
    // built from them and are destroyed after it.
    LayoutStore store{folder.path(), files, executor};
};

TEST_F(LayoutStoreTest, FirstRunStartsEmptyAndSavesOnlyTheMainFile) {
    const LoadResult loaded = run(store.load());
    ASSERT_EQ(loaded.kind, LoadResult::Kind::ready);
    EXPECT_FALSE(loaded.recoveredFromBackup);
    EXPECT_TRUE(isEmptyDocument(loaded.document));
    // An empty folder counts as a first run, not as damage, and loading leaves it empty.
    EXPECT_TRUE(names().empty());

    openStore();
    EXPECT_EQ(run(store.save(loaded.document, 0)), 1u);
    // There was no earlier main file, so the first save has nothing to keep as a backup.
    EXPECT_EQ(names(), std::vector<std::string>{"layout.json"});
    EXPECT_EQ(readJson("layout.json")["revision"], 1);
    EXPECT_EQ(modeOf(path("layout.json")), 0600u);
}

TEST_F(LayoutStoreTest, RoundTripsADocumentAndKeepsTheReplacedOneAsBackup) {
    run(store.load());
    openStore();
    LayoutDocument first = layout({"bundle:a", "bundle:b"}, 0, {"bundle:c"});
    // The document handed over still says revision 0 while the file gets 1. The returned number is
    // copied in so that `first` equals what is on disk.
    first.revision = run(store.save(first, 0));
    LayoutDocument second = first;
    // Dropping bundle:a makes the documents differ in content as well as in revision, so main and
    // backup cannot be mistaken for each other.
    second.pages[0].items.erase(second.pages[0].items.begin());
    second.revision = run(store.save(second, first.revision));
    EXPECT_EQ(second.revision, 2u);

    EXPECT_EQ(readJson("layout.previous.json"), core::toJson(first));
    EXPECT_EQ(modeOf(path("layout.previous.json")), 0600u);

    // A second store knows nothing of the saves above and has to read everything from disk. The
    // false says that the main file was used, not the backup.
    LayoutStore reopened(folder.path(), files, executor);
    EXPECT_EQ(run(reopened.load()), LoadResult::ready(second, false));
}

TEST_F(LayoutStoreTest, RecoversFromTheBackupAndPreservesTheDamagedMainOnce) {
    const LayoutDocument previous = layout({"bundle:a"}, 4);
    writeLayout("layout.previous.json", previous);
    // The JSON breaks off inside the pages array. Its header looks current, but the file as a
    // whole cannot be parsed.
    write("layout.json", "{\"schemaVersion\": 2, \"pages\": [");

    EXPECT_EQ(run(store.load()), LoadResult::ready(previous, true));
    EXPECT_TRUE(corruptNames().empty()) << "loading writes nothing";

    openStore();
    LayoutDocument next = previous;
    next.pages[0].items.push_back(LayoutItem::app("bundle:b"));
    // The recovered backup sets the revision to continue from: it holds 4, so the caller expects 4
    // and gets 5.
    next.revision = run(store.save(next, 4));
    EXPECT_EQ(next.revision, 5u);

    const auto corrupt = corruptNames();
    ASSERT_EQ(corrupt.size(), 1u);
    // "layout.corrupt." is 15 characters long and the text of a UUID 36, which leaves ".json" out.
    const std::string uuid = corrupt[0].substr(15, 36);
    ASSERT_TRUE(Uuid::parse(uuid));
    // Parsing the UUID and printing it again gives its standard spelling, so equality shows that
    // the file name already used it.
    EXPECT_EQ(corrupt[0], "layout.corrupt." + Uuid::parse(uuid)->text() + ".json");
    EXPECT_EQ(read(corrupt[0]), "{\"schemaVersion\": 2, \"pages\": [");
    EXPECT_EQ(modeOf(path(corrupt[0])), 0600u);
    // The damaged main file is set aside and does not take the backup's place, so the last good
    // document is still there after the save.
    EXPECT_EQ(readJson("layout.previous.json"), core::toJson(previous));
    EXPECT_EQ(readJson("layout.json"), core::toJson(next));

    // The next save backs up the good main file and preserves nothing more.
    LayoutDocument third = next;
    third.revision = run(store.save(third, 5));
    EXPECT_EQ(corruptNames().size(), 1u);
    EXPECT_EQ(readJson("layout.previous.json"), core::toJson(next));
}

TEST_F(LayoutStoreTest, ANumberNoDoubleHoldsIsDamageThatTheBackupRecovers) {
    const LayoutDocument previous = layout({"bundle:a"}, 4);
    writeLayout("layout.previous.json", previous);
    // The same bytes serve as the main file and as the expected content of the preserved copy,
    // which must match byte for byte.
    const Bytes overflow = fixtures::bytesOf("layout-number-overflow.json");
    write("layout.json", overflow);

    EXPECT_EQ(run(store.load()), LoadResult::ready(previous, true));
    openStore();
    // Saving the recovered document unchanged still counts as a new revision, from 4 to 5.
    EXPECT_EQ(run(store.save(previous, 4)), 5u);
    const auto corrupt = corruptNames();
    ASSERT_EQ(corrupt.size(), 1u);
    EXPECT_EQ(read(corrupt[0]), overflow);
}

// A missing main file beside a valid backup is not a first run: the load is marked as recovered
// and the revision goes on from 9 to 10. With no damaged bytes found, nothing is preserved.
TEST_F(LayoutStoreTest, RecoversFromTheBackupWhenTheMainFileIsMissing) {
    const LayoutDocument previous = layout({"bundle:a"}, 9);
    writeLayout("layout.previous.json", previous);
    EXPECT_EQ(run(store.load()), LoadResult::ready(previous, true));
    openStore();
    EXPECT_EQ(run(store.save(previous, 9)), 10u);
    EXPECT_TRUE(corruptNames().empty());
}

TEST_F(LayoutStoreTest, LoadsReadOnlyWhenNoGoodDocumentCanBeFound) {
    const std::string noBackup = "layout store is corrupt and no valid backup exists";
    const struct {
        const char* name;
        const char* main;     // nullptr: no file; "/": a folder in its place
        const char* previous; // the same
        // A backup that is newer or unreadable gives its own reason, while one that is damaged or
        // absent gives the common text. This is why the fourth case reports version 7 although the
        // main file is damaged too.
        LauncherError reason;
    } cases[] = {
        {"missing main, damaged backup", nullptr, "[]", LauncherError::storageFailure(noBackup)},
        {"damaged main, no backup", "{", nullptr, LauncherError::storageFailure(noBackup)},
        {"damaged main, damaged backup", "{", "{}", LauncherError::storageFailure(noBackup)},
        {"damaged main, newer backup", "{", R"({"schemaVersion": 7})",
         LauncherError::unsupportedVersion(7)},
        {"missing main, unreadable backup", nullptr, "/",
         LauncherError::storageFailure("layout is read-only: layout.previous.json exists but "
                                       "could not be read (NSPOSIXErrorDomain " +
                                       std::to_string(EISDIR) + ")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all accepts a file, a folder or nothing at all, so each case starts without
        // either entry whatever the one before left.
        std::filesystem::remove_all(path("layout.json"));
        std::filesystem::remove_all(path("layout.previous.json"));
        for (const auto& [name, content] :
             {std::pair{"layout.json", c.main}, std::pair{"layout.previous.json", c.previous}}) {
            // The null check has to come first, because a std::string cannot be built from a null
            // pointer. The string is needed below to compare text and not addresses.
            if (content == nullptr) {
                continue;
            }
            if (std::string(content) == "/") {
                std::filesystem::create_directory(path(name));
            } else {
                write(name, content);
            }
        }
        const auto before = names();

        // A read-only verdict lasts as long as its store, so each case needs a new one.
        LayoutStore fresh(folder.path(), files, executor);
        const LoadResult loaded = run(fresh.load());
        EXPECT_EQ(loaded.kind, LoadResult::Kind::readOnly);
        EXPECT_EQ(loaded.reason, c.reason);
        EXPECT_TRUE(isEmptyDocument(loaded.document));

        // The policy now allows writing, yet the refusal repeats the reason found by load. Opening
        // a store does not lift that verdict.
        run(fresh.configureWritePolicy(StoreWritePolicy::writable));
        EXPECT_EQ(failureOf(fresh.save(layout({}), 0)),
                  LauncherError::readOnlyStore(c.reason.displayName()));
        // Even a damaged main file is left without a preserved copy here, since preservation
        // belongs to a save that goes ahead.
        EXPECT_EQ(names(), before);
    }
}

TEST_F(LayoutStoreTest, ANewerMainFileIsNeverTouched) {
    // Whatever else a newer file holds, its header decides.
    const Bytes newer = R"({"schemaVersion": 3, "pages": "a shape of the future"})";
    const Bytes previous = LayoutStore::encodeDocument(layout({"bundle:a"}, 2));
    write("layout.json", newer);
    write("layout.previous.json", previous);

    const LoadResult loaded = run(store.load());
    EXPECT_EQ(loaded.kind, LoadResult::Kind::readOnly);
    EXPECT_EQ(loaded.reason, LauncherError::unsupportedVersion(3));
    // The valid backup is not shown in place of a newer main file; the caller gets an empty
    // document. An unreadable main file is treated differently.
    EXPECT_TRUE(isEmptyDocument(loaded.document));

    openStore();
    // The first attempt expects 0, the revision of the empty document, and the second expects 2,
    // that of the backup. Both get the same answer, so the refusal does not depend on the
    // revision.
    const LauncherError refused = failureOf(store.save(layout({"bundle:b"}), 0));
    EXPECT_EQ(refused, LauncherError::readOnlyStore("Stored data uses a newer format (version 3)"));
    EXPECT_EQ(failureOf(store.save(layout({"bundle:b"}, 2), 2)), refused);

    EXPECT_EQ(names(), (std::vector<std::string>{"layout.json", "layout.previous.json"}));
    // Both files are compared as raw bytes, so even rewriting them with equal content in another
    // layout would show.
    EXPECT_EQ(read("layout.json"), newer);
    EXPECT_EQ(read("layout.previous.json"), previous);
}

TEST_F(LayoutStoreTest, AnUnreadableMainFileShowsTheBackupReadOnly) {
    const LayoutDocument previous = layout({"bundle:a"}, 3);
    writeLayout("layout.previous.json", previous);
    const auto readOnlyReason = [](int errnum) {
        return LauncherError::storageFailure(
            "layout is read-only: layout.json exists but could not be read (NSPOSIXErrorDomain " +
            std::to_string(errnum) + ")");
    };

    // A folder where the file should be.
    std::filesystem::create_directory(path("layout.json"));
    // A directory makes the read fail with EISDIR. That is not the same as a missing file: the
    // backup is shown, but nothing may be saved.
    EXPECT_EQ(run(store.load()), LoadResult::readOnly(previous, readOnlyReason(EISDIR)));
    std::filesystem::remove(path("layout.json"));

    // A file the system refuses to read.
    writeLayout("layout.json", layout({"bundle:z"}, 8));
    files.injectFailure(Operation::readAll, path("layout.json"), posix(EACCES));
    // The first store has already given its verdict on the folder, so a new one is needed to meet
    // the refused read.
    LayoutStore denied(folder.path(), files, executor);
    EXPECT_EQ(run(denied.load()), LoadResult::readOnly(previous, readOnlyReason(EACCES)));
    run(denied.configureWritePolicy(StoreWritePolicy::writable));
    EXPECT_EQ(failureOf(denied.save(previous, 3)),
              LauncherError::readOnlyStore(readOnlyReason(EACCES).displayName()));
    EXPECT_EQ(readJson("layout.previous.json"), core::toJson(previous));
}

TEST_F(LayoutStoreTest, RefusesAStaleRevisionNamingBothNumbers) {
    writeLayout("layout.json", layout({"bundle:a"}, 5));
    run(store.load());
    openStore();
    const struct {
        std::uint64_t documentRevision;
        std::uint64_t expected;
        // The store holds 5, and both the document's own revision and the expected one must equal
        // it. In the third row the expected 5 is right but the document says 4, so it is refused
        // with a message in which both numbers are 5. Numbers ahead of the store, as in the last
        // row, are refused as well.
        const char* reason;
    } cases[] = {
        {4, 4, "stale revision: expected 4, store holds 5"},
        {5, 4, "stale revision: expected 4, store holds 5"},
        {4, 5, "stale revision: expected 5, store holds 5"},
        {6, 6, "stale revision: expected 6, store holds 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(store.save(layout({"bundle:b"}, c.documentRevision), c.expected)),
                  LauncherError::storageFailure(c.reason));
    }
    // The refusal comes before any file is touched: the main file keeps revision 5 and no backup
    // appears.
    EXPECT_EQ(readJson("layout.json")["revision"], 5);
    EXPECT_FALSE(exists("layout.previous.json"));
}

TEST_F(LayoutStoreTest, RefusesToWriteUntilOpenedAndAnInvalidDocument) {
    run(store.load());
    // A successful load is not enough to write, because the policy is read-only until it is
    // changed.
    EXPECT_EQ(failureOf(store.save(layout({"bundle:a"}), 0)),
              LauncherError::readOnlyStore("store write policy is read-only"));
    openStore();
    // The same reference twice on one page breaks the rule of unique references. This message can
    // show up only now that the policy no longer refuses first.
    EXPECT_EQ(failureOf(store.save(layout({"bundle:a", "bundle:a"}), 0)),
              LauncherError::storageFailure("app reference is not globally unique"));
    // Opening is not final: the policy can be closed again, and the next save gets the first
    // refusal once more.
    run(store.configureWritePolicy(StoreWritePolicy::readOnly));
    EXPECT_EQ(failureOf(store.save(layout({"bundle:a"}), 0)),
              LauncherError::readOnlyStore("store write policy is read-only"));
    EXPECT_TRUE(names().empty());
}

TEST_F(LayoutStoreTest, ReadsSchemaOneLayoutsOfAtMostThirtyFiveItemsAMainPage) {
    write("layout.json", legacyLayout(35, 7));
    const LoadResult loaded = run(store.load());
    ASSERT_EQ(loaded.kind, LoadResult::Kind::ready);
    // The upgrade to schema 2 happens in memory while loading and leaves the revision at 7. The
    // file itself changes form with the next save, which writes revision 8.
    EXPECT_EQ(loaded.document.schemaVersion, 2);
    EXPECT_EQ(loaded.document.revision, 7u);
    EXPECT_EQ(loaded.document.pages[0].items.size(), 35u);
    openStore();
    EXPECT_EQ(run(store.save(loaded.document, 7)), 8u);
    EXPECT_EQ(readJson("layout.json")["schemaVersion"], 2);

    // The save above turned the 35-item layout of revision 7 into the backup. With the main file
    // now one item over the limit, a new store falls back to that backup, so it returns revision 7
    // and not 8.
    write("layout.json", legacyLayout(36, 7));
    LayoutStore damaged(folder.path(), files, executor);
    EXPECT_EQ(run(damaged.load()), LoadResult::ready(loaded.document, true))
        << "a 36-item schema-1 page is damaged; the backup written above is used";
}

TEST_F(LayoutStoreTest, DecodesStrictlyWithTheHeaderFirst) {
    // Returns the error for comparison. Should decoding succeed, the placeholder matches none of
    // the expected errors, and the check above it has already failed with the bytes in its
    // message.
    const auto failure = [](const Bytes& bytes) {
        const auto result = LayoutStore::decodeDocument(bytes);
        EXPECT_FALSE(result.isSuccess()) << bytes;
        return result.error.value_or(LauncherError::storageFailure("<success>"));
    };
    const auto notDecodable = LauncherError::storageFailure("layout file is not decodable");
    // Each broken document starts from a valid one and differs in a single field, so the failure
    // can be traced to that field.
    base::Json withoutFolders = core::toJson(layout({"bundle:a"}));
    withoutFolders.erase("folders");
    base::Json schemaZero = core::toJson(layout({"bundle:a"}));
    schemaZero["schemaVersion"] = 0;
    base::Json floatRevision = core::toJson(layout({"bundle:a"}));
    // 1.5 is a proper JSON number but not a whole one, so the file parses and then fails as a
    // document.
    floatRevision["revision"] = 1.5;

    EXPECT_EQ(failure("plain text"), notDecodable);
    EXPECT_EQ(failure(withoutFolders.dump()), notDecodable);
    EXPECT_EQ(failure(floatRevision.dump()), notDecodable);
    // This text has no pages, folders or revision, yet it is reported as version 12 and not as
    // undecodable, because the header is judged before the body.
    EXPECT_EQ(failure(R"({"schemaVersion": 12})"), LauncherError::unsupportedVersion(12));
    // Version 0 is older than any supported form, so it gets a text of its own and is not called
    // unsupported in the sense of newer.
    EXPECT_EQ(failure(schemaZero.dump()),
              LauncherError::storageFailure("schemaVersion 0 is not supported"));
    EXPECT_EQ(failure(legacyLayout(36, 0)),
              LauncherError::storageFailure("main page exceeds 35 items"));

    // The folder and the revision of 3 make the round trip cover more than a plain page of apps.
    const LayoutDocument document = layout({"bundle:a"}, 3, {"bundle:b"});
    EXPECT_EQ(LayoutStore::decodeDocument(LayoutStore::encodeDocument(document)),
              LayoutStore::DecodeResult::success(document));
}

TEST_F(LayoutStoreTest, ReportsADocumentThatCannotBeEncoded) {
    try {
        // The byte 0xFF cannot occur in UTF-8, so the name cannot become JSON text. The encoder is
        // called directly and throws here, with no task to run.
        LayoutStore::encodeDocument(layout({"bundle:\xff"}));
        ADD_FAILURE() << "no failure";
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::storageFailure("layout document is not encodable"));
    }
}

TEST_F(LayoutStoreTest, ALastRevisionCannotBeFollowed) {
    // Adding one to the largest 64-bit value would wrap round to 0, so no following revision
    // exists. Such a file can still be loaded, but not saved over.
    constexpr std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    writeLayout("layout.json", layout({"bundle:a"}, last));
    const Bytes before = read("layout.json");
    const LoadResult loaded = run(store.load());
    ASSERT_EQ(loaded.kind, LoadResult::Kind::ready);
    openStore();
    EXPECT_EQ(failureOf(store.save(loaded.document, last)),
              LauncherError::storageFailure("revision counter exhausted"));
    // The refusal comes before the backup step, so the folder holds the same single file with the
    // same bytes.
    EXPECT_EQ(names(), std::vector<std::string>{"layout.json"});
    EXPECT_EQ(read("layout.json"), before);
}

TEST_F(LayoutStoreTest, ANewerFileWrittenSinceLoadingClosesTheStore) {
    writeLayout("layout.json", layout({"bundle:a"}, 1));
    run(store.load());
    openStore();
    const Bytes newer = R"({"schemaVersion": 4})";
    write("layout.json", newer);

    const auto expected =
        LauncherError::readOnlyStore("Stored data uses a newer format (version 4)");
    // Document and expected revision both match the 1 that was loaded, so the refusal can come
    // only from the newer file now on disk. The save looks at the main file again before replacing
    // it.
    EXPECT_EQ(failureOf(store.save(layout({"bundle:b"}, 1), 1)), expected);
    // Puts a valid file of the loaded revision back, so that a refusal now shows the store
    // remembers having met the newer version.
    write("layout.json", LayoutStore::encodeDocument(layout({"bundle:a"}, 1)));
    EXPECT_EQ(failureOf(store.save(layout({"bundle:b"}, 1), 1)), expected)
        << "the store stays read-only for the run";
    EXPECT_FALSE(exists("layout.previous.json"));
}

TEST_F(LayoutStoreTest, AFailedWriteKeepsTheRevisionAndThePendingDamage) {
    const LayoutDocument previous = layout({"bundle:a"}, 2);
    writeLayout("layout.previous.json", previous);
    write("layout.json", "damaged");
    run(store.load());
    openStore();

    // Preservation fails: the main file stays as it was and the damage stays pending.
    files.injectFailure(Operation::createExclusive, std::nullopt, posix(ENOSPC), true);
    EXPECT_EQ(failureOf(store.save(previous, 2)).kind(), LauncherError::Kind::storageFailure);
    EXPECT_EQ(read("layout.json"), "damaged");
    EXPECT_TRUE(corruptNames().empty());

    // The main write fails after preservation: the revision is kept for a retry.
    files.injectFailure(Operation::replaceAtomically, path("layout.json"), posix(EIO), true);
    // The caller still expects 2, since neither failed attempt moved the revision on.
    EXPECT_EQ(failureOf(store.save(previous, 2)),
              LauncherError::storageFailure("could not write layout: " +
                                            posix(EIO).localizedDescription()));
    EXPECT_EQ(read("layout.json"), "damaged");
    EXPECT_EQ(corruptNames().size(), 1u);

    // The third attempt finds its revision unchanged and succeeds, from 2 to 3. The damaged bytes
    // still in the main file are recognised as already preserved.
    EXPECT_EQ(run(store.save(previous, 2)), 3u);
    EXPECT_EQ(corruptNames().size(), 1u) << "preserved once, not again on the retry";
    EXPECT_EQ(readJson("layout.previous.json"), core::toJson(previous));
}

TEST_F(LayoutStoreTest, ASaveWhoseFolderSyncFailsHasHappenedAndSaysSo) {
    std::vector<std::string> lines;
    // The last constructor argument receives log lines. It captures `lines` by reference, so the
    // list is declared before the store and outlives it.
    LayoutStore reporting(folder.path(), files, executor,
                          [&](const std::string& line) { lines.push_back(line); });
    run(reporting.load());
    run(reporting.configureWritePolicy(StoreWritePolicy::writable));
    // The folder sync follows the replacement of the file, so when it fails the new content is
    // already in place and only its survival of a crash is unconfirmed.
    files.injectFailure(Operation::folderSync, path("layout.json"), posix(EIO), true);

    LayoutDocument document = layout({"bundle:a"});
    // The save returns its revision instead of failing. Reporting an error here would leave the
    // caller at 0 while the disk holds 1.
    document.revision = run(reporting.save(document, 0));
    EXPECT_EQ(document.revision, 1u);
    EXPECT_EQ(readJson("layout.json"), core::toJson(document));
    EXPECT_EQ(lines, std::vector<std::string>{
                         "saveDurabilityUnconfirmed file=layout.json domain=NSPOSIXErrorDomain "
                         "code=" +
                         std::to_string(EIO)});

    // The store holds what the disk holds: the next save follows on, not refused as stale.
    EXPECT_EQ(run(reporting.save(document, 1)), 2u);
    EXPECT_EQ(readJson("layout.previous.json"), core::toJson(document));
    // The injected failure was used up by the first save, so the second one adds no line.
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LayoutStoreTest, AFailedBackupWriteLeavesTheMainFile) {
    const LayoutDocument current = layout({"bundle:a"}, 6);
    writeLayout("layout.json", current);
    run(store.load());
    openStore();
    // The backup is made before the main file is replaced. A failure at this step therefore ends
    // the save with the main file unchanged and no backup present.
    files.injectFailure(Operation::replaceWithLink, path("layout.previous.json"), posix(ENOSPC),
                        true);
    EXPECT_EQ(failureOf(store.save(current, 6)),
              LauncherError::storageFailure("could not write backup: " +
                                            posix(ENOSPC).localizedDescription()));
    EXPECT_EQ(readJson("layout.json"), core::toJson(current));
    EXPECT_FALSE(exists("layout.previous.json"));
    // The failed attempt did not use up a revision, so the same document and the same expected 6
    // work on the retry.
    EXPECT_EQ(run(store.save(current, 6)), 7u);
}

TEST_F(LayoutStoreTest, OtherMainThreadWorkRunsWhileASaveIsAwaited) {
    run(store.load());
    openStore();
    // Neither executor runs anything until it is told to, so the test decides the order of the two
    // sides and needs no threads or waiting.
    base::ManualExecutor mainExecutor;
    std::vector<std::string> order;
    auto handle =
        base::startTask(mainExecutor, saveFrom(mainExecutor, store, layout({"bundle:a"}), order));
    // Queued behind the task, this stands for other work of the main thread that must get its turn
    // while the save is pending.
    mainExecutor.post([&] { order.push_back("other main work"); });
    mainExecutor.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"save requested", "other main work"}));
    // The store's executor has not run yet, so the request is waiting and nothing has been
    // written.
    EXPECT_FALSE(exists("layout.json"));

    // Lets the store do its part. The file is now there, but the caller's continuation is queued
    // on the main executor and has not run.
    executor.runUntilIdle();
    EXPECT_TRUE(exists("layout.json"));
    EXPECT_FALSE(handle.isDone()) << "the caller resumes on its own executor";

    mainExecutor.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(order.back(), "saved revision 1");
}

} // namespace
} // namespace velmora::storage
