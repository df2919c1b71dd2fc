/*
 * Tests the reader from database file to layout or failure reason, and the probe that matches a
 * layout against a catalog. Most tests build a database with the fixture, damage or alter it, and
 * compare the whole result of read(), which also checks that no private copy is left. Tests with
 * many cases keep one untouched original and copy it over the home's database before each case, so
 * changes never add up. The probe tests at the end look at which executor does the work and when
 * the result arrives.
 */
#include "legacy/LegacyFixture.h"

#include "base/SerialExecutor.h"
#include "base/SystemError.h"
#include "base/Task.h"
#include "base/TemporaryDirectory.h"
#include "legacy/LegacyDatabase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <string>
#include <variant>

namespace velmora::legacy {
namespace {

namespace fs = std::filesystem;
using testsupport::app;
using testsupport::folder;
using Failure = LegacyLaunchpadReader::Failure;
using Reason = LegacyUnavailableReason;

// The folder has two inner pages, to show that the reader joins them into one list of members.
constexpr std::string_view kTwoPages = R"({"pages": [
    ["com.example.one",
     {"folder": "Work", "pages": [["com.example.two", "com.example.three"], ["com.example.four"]]},
     "com.example.five"],
    ["com.example.six"]
]})";

// The layout expected from kTwoPages. The folder's pages [two, three] and [four] become the
// members two, three, four.
const LegacyLayout kTwoPagesLayout{{
    {app("com.example.one"),
     folder("Work", {"com.example.two", "com.example.three", "com.example.four"}),
     app("com.example.five")},
    {app("com.example.six")},
}};

// Every file of `folder` with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in. A file added, removed or changed in between makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class LegacyLaunchpadReaderTest : public LegacyFixture {};

TEST_F(LegacyLaunchpadReaderTest, ReadsPagesFoldersAndApplicationsInOrderFromAPrivateCopy) {
    makeHomeDatabase(kTwoPages);
    const auto before = contents(databaseDirectory());

    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(kTwoPagesLayout));
    // The live folder is neither changed nor given a journal or "-shm" of its own.
    EXPECT_EQ(contents(databaseDirectory()), before);
}

TEST_F(LegacyLaunchpadReaderTest, NoDatabaseIsNotFoundAndLeavesNoCopy) {
    // This reader has no directory at all. The following reads cover a folder without a database,
    // a folder with a stray log, and a folder that is gone.
    EXPECT_EQ(LegacyLaunchpadReader(std::nullopt, temporaryRoot(), files, readExecutor).read(),
              LegacyLaunchpadReader::ReadResult(Failure{Reason::notFound}));
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{Reason::notFound}));
    // Companions without their database are not a database.
    std::ofstream(databaseDirectory() / "db-wal") << "stray";
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{Reason::notFound}));
    fs::remove_all(databaseDirectory());
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{Reason::notFound}));
}

TEST_F(LegacyLaunchpadReaderTest, TheLastChangesInTheWriteAheadLogAreSeen) {
    makeHomeDatabase(R"({"pages": [["com.example.old"]],
                         "changes": {"pages": [["com.example.new", "com.example.newer"]]}})");
    // The test depends on the changes being in the log. If they had already been moved into the
    // database file, the first read would succeed without the log being looked at.
    ASSERT_TRUE(fs::exists(databaseDirectory() / "db-wal"));
    const LegacyLayout changed{{{app("com.example.new"), app("com.example.newer")}}};
    const auto before = contents(databaseDirectory());

    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(changed));
    EXPECT_EQ(contents(databaseDirectory()), before);

    // Without its "-shm" the log is still read: SQLite rebuilds the index in the private copy.
    fs::remove(databaseDirectory() / "db-shm");
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(changed));
    // The reader must not put the missing file back into the home's folder.
    EXPECT_FALSE(fs::exists(databaseDirectory() / "db-shm"));

    // The database file alone still holds the arrangement before the changes.
    fs::remove(databaseDirectory() / "db-wal");
    // Reading the old arrangement here shows that the results above did come from the log.
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(LegacyLayout{{{app("com.example.old")}}}));
}

TEST_F(LegacyLaunchpadReaderTest, ADamagedFileIsUnreadable) {
    struct Case {
        const char* name;
        std::streamoff offset; // where garbage is written; negative: the file is cut to -offset
    };
    const base::TemporaryDirectory original;
    testsupport::makeDatabase(kTwoPages, original.path());
    // The first case overwrites bytes 0 to 1023, the second bytes 1024 to 2047. The third, with
    // -1024, cuts the file to its first 1024 bytes.
    for (const Case& c : {Case{"header", 0}, Case{"table page", 1024}, Case{"cut short", -1024}}) {
        SCOPED_TRACE(c.name);
        const fs::path database = databaseDirectory() / "db";
        fs::copy_file(original.path() / "db", database, fs::copy_options::overwrite_existing);
        if (c.offset < 0) {
            fs::resize_file(database, static_cast<std::uintmax_t>(-c.offset));
        } else {
            // Opening for both reading and writing keeps the existing bytes. With `out` alone the
            // file would be emptied first, and each case would test something else.
            std::fstream out(database, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(c.offset);
            out << std::string(1024, '\x5A');
        }
        EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{Reason::unreadable}));
    }
    // This file is shorter than a database header, and is no database from its first byte on.
    std::ofstream(databaseDirectory() / "db", std::ios::trunc) << "not a database at all";
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{Reason::unreadable}));
}

TEST_F(LegacyLaunchpadReaderTest, ParentLinksThatFormALoopAreAnUnknownFormat) {
    // Items 100 and 101 are each other's parent; 102 is its own.
    for (const char* extra : {
             R"([{"id": 100, "type": 3, "parent": 101}, {"id": 101, "type": 2, "parent": 100}])",
             R"([{"id": 102, "type": 4, "parent": 102, "bundleid": "com.example.self"}])",
             R"([{"id": 103, "type": 2, "parent": 104}, {"id": 104, "type": 3, "parent": 105},
                 {"id": 105, "type": 4, "parent": 103, "bundleid": "com.example.ring"}])",
         }) {
        SCOPED_TRACE(extra);
        // None of the extra items hangs below the root, so a walk down from the root would never
        // meet them. The whole database is still refused, although its one ordinary page is sound.
        makeHomeDatabase(std::string(R"({"pages": [["com.example.one"]], "extraItems": )") + extra +
                         "}");
        EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{Reason::unknownFormat}));
    }
}

TEST_F(LegacyLaunchpadReaderTest, ADeepChainIsWalkedOnlyAsFarAsFoldersGo) {
    // Groups and pages nested 5000 deep below the first page's group.
    std::string extra = "[";
    // Even levels are groups (type 2) and odd levels are pages (type 3). Item 100 is the group
    // "Deep" on the first main page, 101 is its page, 102 is a group inside that page, and so on
    // down to 5099.
    for (int level = 0; level < 5000; ++level) {
        const int id = 100 + level;
        const int parent = level == 0 ? 2 : id - 1; // item 2 is the first main page
        extra += (level == 0 ? "" : ",") + std::string(R"({"id": )") + std::to_string(id) +
                 R"(, "type": )" + (level % 2 == 0 ? "2" : "3") + R"(, "parent": )" +
                 std::to_string(parent) + (level == 0 ? R"(, "title": "Deep")" : "") + "}";
    }
    // This application sits on page 101, the folder's own page, so it is a member. Group 102 on
    // the same page is not, and nothing below it appears in the result.
    extra += R"(, {"id": 9000, "type": 4, "parent": 101, "bundleid": "com.example.shallow"}])";
    makeHomeDatabase(std::string(R"({"pages": [["com.example.one"]], "extraItems": )") + extra +
                     "}");
    EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(LegacyLayout{
                          {{app("com.example.one"), folder("Deep", {"com.example.shallow"})}}}));
}

TEST_F(LegacyLaunchpadReaderTest, SchemaAndRootChecks) {
    struct Case {
        const char* sql;
        std::optional<Reason> reason; // nothing: the layout reads
    };
    // The cases cover missing tables and columns, the text of the root's value, and the root item
    // itself. The value must be a whole number: '+1' passes, while '12a', ' 1' with its leading
    // space and a number too large for 64 bits do not. Item 1 must exist and have the root's type.
    // An added column does no harm.
    const Case cases[] = {
        {"ALTER TABLE apps DROP COLUMN bundleid", Reason::unknownFormat},
        {"DROP TABLE groups", Reason::unknownFormat},
        {"DROP TABLE dbinfo", Reason::unknownFormat},
        {"ALTER TABLE items RENAME COLUMN ordering TO position", Reason::unknownFormat},
        {"UPDATE dbinfo SET value = '12a'", Reason::unknownFormat},
        {"UPDATE dbinfo SET value = ' 1'", Reason::unknownFormat},
        {"UPDATE dbinfo SET value = '99999999999999999999'", Reason::unknownFormat},
        {"UPDATE dbinfo SET value = NULL", Reason::unknownFormat},
        {"DELETE FROM dbinfo", Reason::unknownFormat},
        {"UPDATE dbinfo SET key = 'other_root'", Reason::unknownFormat},
        {"UPDATE items SET type = 2 WHERE rowid = 1", Reason::unknownFormat},
        {"UPDATE dbinfo SET value = '77'", Reason::unknownFormat}, // no such item
        {"DELETE FROM items", Reason::unknownFormat},
        {"UPDATE dbinfo SET value = '+1'", std::nullopt},
        {"UPDATE dbinfo SET value = 1", std::nullopt}, // an integer value reads as its text
        {"INSERT INTO dbinfo VALUES ('launchpad_root', 'x')", std::nullopt}, // the first counts
        {"ALTER TABLE apps ADD COLUMN extra TEXT", std::nullopt},
    };
    const base::TemporaryDirectory original;
    testsupport::makeDatabase(kTwoPages, original.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each statement alters the file, so every case starts from a fresh copy.
        fs::copy_file(original.path() / "db", databaseDirectory() / "db",
                      fs::copy_options::overwrite_existing);
        testsupport::execute(databaseDirectory() / "db", c.sql);
        if (c.reason) {
            EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{*c.reason}));
        } else {
            EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(kTwoPagesLayout));
        }
    }
}

// A "dbinfo" whose "key" is computed from a long CASE on every row it is compared on: plenty of
// work for the statement that looks for the root, and none of it a row.
std::string costlyKeys() {
    std::string whens;
    // The branches cover the values 0 to 1999, but the rows inserted below have raw = -1. Each
    // computed key therefore tries all 2000 branches and ends as NULL, which equals no name. With
    // 6000 rows, one search through the table makes 12 million comparisons.
    for (int i = 0; i < 2000; ++i) {
        whens += " WHEN " + std::to_string(i) + " THEN 'k" + std::to_string(i) + "'";
    }
    // The key column is not STORED, so SQLite computes it when a row is read and not when it is
    // inserted. Building the table stays cheap and the cost falls on the reader.
    return "DROP TABLE dbinfo; CREATE TABLE dbinfo (raw INTEGER, value TEXT, key AS (CASE raw" +
           whens +
           " END)); WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 6000)"
           " INSERT INTO dbinfo (raw, value) SELECT -1, '1' FROM n";
}

TEST_F(LegacyLaunchpadReaderTest, AHostileDatabaseEndsInAReasonNotAHang) {
    struct Case {
        const char* name;
        std::string sql;
        Reason reason;
    };
    // Each case aims at one limit. The repeated ids are possible because the new table declares
    // rowid as a plain column without a key. The text case makes 1,200,000 characters, as hex()
    // writes two for each of the 600,000 bytes. The bulk case adds 100,001 rows. The reasons
    // differ: rows that cannot be an arrangement are an unknown format, while too much work or
    // text makes the file unreadable.
    const Case cases[] = {
        {"repeated ids",
         "DROP TABLE items; CREATE TABLE items (rowid INTEGER, type INTEGER, parent_id INTEGER,"
         " ordering INTEGER); INSERT INTO items VALUES (1, 1, 0, 0), (2, 3, 1, 0), (2, 3, 1, 1)",
         Reason::unknownFormat},
        {"endless rows",
         "DROP TABLE items; CREATE VIEW items AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL"
         " SELECT x + 1 FROM n) SELECT x AS rowid, 3 AS type, 1 AS parent_id, x AS ordering"
         " FROM n",
         Reason::unknownFormat},
        {"endless work before the first row", costlyKeys(), Reason::unreadable},
        {"huge text", "UPDATE groups SET title = hex(zeroblob(600000))", Reason::unreadable},
        {"more rows than any arrangement",
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100001)"
         " INSERT INTO apps SELECT x + 1000, 'com.example.bulk' || x FROM n",
         Reason::unknownFormat},
    };
    const base::TemporaryDirectory original;
    testsupport::makeDatabase(kTwoPages, original.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(original.path() / "db", databaseDirectory() / "db",
                      fs::copy_options::overwrite_existing);
        // The altering connection is closed again before read() opens its copy.
        testsupport::execute(databaseDirectory() / "db", c.sql.c_str());
        EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{c.reason}));
    }
}

// `count` views, each selecting everything from the one before, the first from `table`; the
// last is named `name`.
std::string viewChain(int count, const std::string& table, const std::string& name) {
    // One transaction around the statements spares a commit for each of the thousands of views.
    std::string sql = "BEGIN;";
    std::string previous = table;
    for (int i = 0; i < count; ++i) {
        // With a count of 3, table "t" and name "apps" this gives chain0 over t, chain1 over
        // chain0, and apps over chain1. The final name goes to the last view, so whoever opens it
        // has to resolve the whole chain.
        const std::string view = i + 1 == count ? name : "chain" + std::to_string(i);
        sql += " CREATE VIEW " + view + " AS SELECT * FROM " + previous + ";";
        previous = view;
    }
    return sql + " COMMIT;";
}

TEST_F(LegacyLaunchpadReaderTest, OnlyOrdinaryTablesAreReadAndTheSchemaIsBounded) {
    struct Case {
        const char* name;
        std::string sql;
        std::optional<Reason> reason; // nothing: the layout reads
    };
    std::string manyEntries = "BEGIN;";
    // The loop includes the limit itself, so it creates one index more than maxSchemaEntries, even
    // before the tables of the sample are counted.
    for (int i = 0; i <= static_cast<int>(LegacyDatabase::maxSchemaEntries); ++i) {
        manyEntries += " CREATE INDEX extra" + std::to_string(i) + " ON items (ordering);";
    }
    manyEntries += " COMMIT;";
    // Moving the real table aside frees the name "apps" for another kind of object. The rows
    // remain in apps_table, so a replacement can offer the same data and is refused for what it
    // is, not for what it holds.
    const std::string renamed = "ALTER TABLE apps RENAME TO apps_table; ";
    // The accepted cases mark the other side of the rule. Views, indexes and triggers beside the
    // needed tables do not matter, and a table counts whatever the letter case of its name, since
    // SQLite compares names without regard to case.
    const Case cases[] = {
        {"a view", renamed + "CREATE VIEW apps AS SELECT * FROM apps_table", Reason::unknownFormat},
        // Resolving a chain of views takes minutes and runs outside the instruction budget.
        {"a chain of 6000 views", renamed + viewChain(6000, "apps_table", "apps"),
         Reason::unknownFormat},
        {"a virtual table",
         renamed + "CREATE VIRTUAL TABLE apps USING fts5 (item_id, bundleid);"
                   " INSERT INTO apps SELECT * FROM apps_table",
         Reason::unknownFormat},
        // Entries that misname what they create are a damaged schema.
        {"a view whose entry says table",
         renamed + "CREATE VIEW apps AS SELECT * FROM apps_table; PRAGMA writable_schema = ON;"
                   " UPDATE sqlite_schema SET type = 'table' WHERE name = 'apps'",
         Reason::unreadable},
        {"a view whose entry is named after the table",
         renamed + "CREATE VIEW apps AS SELECT * FROM apps_table; PRAGMA writable_schema = ON;"
                   " UPDATE sqlite_schema SET name = 'elsewhere' WHERE name = 'apps';"
                   " UPDATE sqlite_schema SET name = 'apps' WHERE name = 'apps_table'",
         Reason::unreadable},
        {"more schema entries than any arrangement has", manyEntries, Reason::unknownFormat},
        // Triggers have names of their own: one may be called "apps".
        {"other views, indexes and triggers",
         "CREATE VIEW everything AS SELECT * FROM items, apps;"
         " CREATE INDEX byParent ON items (parent_id);"
         " CREATE TRIGGER apps AFTER INSERT ON apps BEGIN DELETE FROM groups; END",
         std::nullopt},
        {"a table made in lower case",
         renamed + "create  table \"APPS\" (item_id INTEGER, bundleid TEXT);"
                   " INSERT INTO apps SELECT * FROM apps_table",
         std::nullopt},
    };
    const base::TemporaryDirectory original;
    testsupport::makeDatabase(kTwoPages, original.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(original.path() / "db", databaseDirectory() / "db",
                      fs::copy_options::overwrite_existing);
        // SQLite parses the stored schema when a connection first needs it, so the entries edited
        // through writable_schema are met by the reader's new connection.
        testsupport::execute(databaseDirectory() / "db", c.sql.c_str());
        if (c.reason) {
            EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(Failure{*c.reason}));
        } else {
            EXPECT_EQ(read(), LegacyLaunchpadReader::ReadResult(kTwoPagesLayout));
        }
    }
}

TEST_F(LegacyLaunchpadReaderTest, TextsFromTheFileStayData) {
    // These texts contain quotes and a statement that would change the query if they were pasted
    // into SQL. They must come back letter for letter, with the tables still readable.
    makeHomeDatabase(R"({"pages": [["x'); DROP TABLE items; --",
                                    {"folder": "groups", "apps": ["items\"apps"]}]]})");
    EXPECT_EQ(read(),
              LegacyLaunchpadReader::ReadResult(LegacyLayout{
                  {{app("x'); DROP TABLE items; --"), folder("groups", {"items\"apps"})}}}));
}

TEST_F(LegacyLaunchpadReaderTest, FilesThatCannotBeCopiedMakeTheDatabaseUnreadable) {
    // The changes are there to produce a "db-wal", which the first failure needs as its target.
    makeHomeDatabase(R"({"pages": [["com.example.old"]],
                         "changes": {"pages": [["com.example.new"]]}})");
    const fs::path wal = databaseDirectory() / "db-wal";
    const LegacyLaunchpadReader::ReadResult unreadable(Failure{Reason::unreadable});

    files.injectFailure(base::FaultInjectingFileSystem::Operation::readAll, wal,
                        base::SystemError::fromErrno(EIO), true);
    EXPECT_EQ(read(), unreadable);
    // The test does not know the name of the private copy, so this failure names no path.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::write, std::nullopt,
                        base::SystemError::fromErrno(ENOSPC), true);
    EXPECT_EQ(read(), unreadable);
    files.injectFailure(base::FaultInjectingFileSystem::Operation::typeOf,
                        databaseDirectory() / "db", base::SystemError::fromErrno(EACCES), true);
    EXPECT_EQ(read(), unreadable);

    // A folder or a link where a file belongs is not followed or copied.
    fs::remove(wal);
    fs::create_directory(wal);
    EXPECT_EQ(read(), unreadable);
    fs::remove(wal);
    fs::create_symlink(databaseDirectory() / "db-shm", wal);
    EXPECT_EQ(read(), unreadable);
    fs::remove(wal);
    // The database itself stays intact under another name and the log is gone, so the link is the
    // one thing left that can make the read fail.
    fs::rename(databaseDirectory() / "db", databaseDirectory() / "elsewhere");
    fs::create_symlink(databaseDirectory() / "elsewhere", databaseDirectory() / "db");
    EXPECT_EQ(read(), unreadable);

    // The private folder is made in an existing root only.
    fs::remove(databaseDirectory() / "db");
    fs::rename(databaseDirectory() / "elsewhere", databaseDirectory() / "db");
    fs::remove_all(temporaryRoot());
    // The database is whole and in place again here, so this failure comes from the missing root.
    // The last check shows that the reader did not create it.
    EXPECT_EQ(read(), unreadable);
    EXPECT_FALSE(fs::exists(temporaryRoot()));
}

TEST_F(LegacyLaunchpadReaderTest, TheSystemDirectoryIsTheDarwinFolderOfTheHome) {
    EXPECT_EQ(LegacyLaunchpadReader::systemDirectory(fs::path("/home/ada")),
              fs::path("/home/ada/Library/Darwin/com.apple.dock.launchpad/db"));
    // No home and a relative home both give no directory. The reader turns that into notFound, as
    // an earlier test shows.
    EXPECT_EQ(LegacyLaunchpadReader::systemDirectory(std::nullopt), std::nullopt);
    EXPECT_EQ(LegacyLaunchpadReader::systemDirectory(fs::path("relative")), std::nullopt);
}

TEST_F(LegacyLaunchpadReaderTest, ProbeReadsOnTheReadExecutorAndMatchesOnTheCaller) {
    makeHomeDatabase(kTwoPages);
    base::ManualExecutor main;
    const LegacyLaunchpadReader probing = reader();
    // The first identifier differs in letter case from the database and must still match.
    const auto catalog = testsupport::catalog({testsupport::installed("com.example.ONE"),
                                               testsupport::installed("com.example.two"),
                                               testsupport::installed("com.example.six")});
    auto handle = base::startTask(main, probing.probe(catalog));
    // The steps of the probe are run by hand to show where each one happens. The first run on the
    // caller gets as far as handing over the read, the read executor then has exactly one piece of
    // work, and a second run on the caller finishes the match.
    main.runUntilIdle();
    EXPECT_FALSE(handle.isDone()); // waiting for the read, which has not run
    EXPECT_EQ(readExecutor.runUntilIdle(), 1u);
    EXPECT_FALSE(handle.isDone()); // the match is queued back on the caller
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    // The summary counts 2 pages, 1 folder and 6 applications, those in the folder included. Of
    // these, one, two and six are installed, which makes 3 matches.
    EXPECT_EQ(handle.result(),
              LegacyLayoutProbe::available(LegacyLayoutSummary{2, 1, 6, 3}, kTwoPagesLayout));
}

TEST_F(LegacyLaunchpadReaderTest, ProbeOnAWorkerThreadTurnsFailuresIntoReasons) {
    base::SerialExecutor worker;
    base::ManualExecutor main;
    const LegacyLaunchpadReader probing(databaseDirectory(), temporaryRoot(), files, worker);
    auto handle = base::startTask(main, probing.probe(testsupport::catalog({})));
    // The worker is a real thread, so its answer reaches `main` at no fixed moment. One
    // runUntilIdle() could find nothing to do and return too early, hence the loop.
    while (!handle.isDone()) {
        main.runUntilIdle();
    }
    // No database was made in this test, so the failure arrives as a reason in the probe's result
    // and not as an exception.
    EXPECT_EQ(handle.result(), LegacyLayoutProbe::unavailable(Reason::notFound));
}

} // namespace
} // namespace velmora::legacy
