/*
 * Backs the legacy tests with readable failure output, database builders and the fixture's own
 * steps. makeDatabase() runs an external script to write a database, and execute() can then alter
 * that file through SQLite. LegacyFixture::read() runs the reader over the result and checks that
 * its temporary root is empty again.
 */
#include "legacy/LegacyFixture.h"

#include <sqlite3.h>

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the script
// inherits the test's environment.
extern char** environ;

namespace velmora::legacy {

namespace fs = std::filesystem;

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
void PrintTo(LegacyUnavailableReason reason, std::ostream* out) {
    *out << toString(reason);
}

void PrintTo(const LegacyLayout& layout, std::ostream* out) {
    *out << "{";
    for (const LegacyLayout::Page& page : layout.pages) {
        *out << " [";
        for (const LegacyLayout::Entry& entry : page) {
            if (entry.isApp()) {
                *out << " " << entry.bundleID();
                continue;
            }
            *out << " \"" << entry.name() << "\"(";
            for (const std::string& id : entry.bundleIDs()) {
                *out << " " << id;
            }
            *out << " )";
        }
        *out << " ]";
    }
    *out << " }";
}

void PrintTo(const LegacyLaunchpadReader::ReadResult& result, std::ostream* out) {
    if (const auto* failure = std::get_if<LegacyLaunchpadReader::Failure>(&result)) {
        *out << "failure " << toString(failure->reason);
    } else {
        PrintTo(std::get<LegacyLayout>(result), out);
    }
}

namespace testsupport {

void makeDatabase(std::string_view description, const fs::path& folder) {
    base::TemporaryDirectory scratch;
    const fs::path descriptionFile = scratch.path() / "description.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script opens it.
    std::ofstream(descriptionFile) << description;
    const std::string script = VELMORA_MAKE_LEGACY_DB;
    std::vector<std::string> arguments{script, descriptionFile.string(), folder.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must not be changed or moved until
    // the spawn is done. The loop takes references, since pointers into copies would dangle.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number itself. A failed ASSERT leaves this function, but the
    // calling test goes on.
    ASSERT_EQ(::posix_spawn(&child, script.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    // Waiting makes sure the database is completely written, and that the scratch folder outlives
    // the script reading it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << description;
}

void execute(const fs::path& database, const char* sql) {
    sqlite3* connection = nullptr;
    // Without the create flag a missing file is an error, not a new empty database.
    const int opened =
        ::sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    // When opening fails, its code stands in for the result and the statements are not run.
    const int ran =
        opened == SQLITE_OK ? ::sqlite3_exec(connection, sql, nullptr, nullptr, &message) : opened;
    // The message is copied because SQLite's own buffer is freed next. The assertion comes last,
    // so that a failure still releases message and connection.
    const std::string text = message != nullptr ? message : "";
    ::sqlite3_free(message);
    ::sqlite3_close_v2(connection);
    ASSERT_EQ(ran, SQLITE_OK) << sql << ": " << text;
}

core::AppRecord installed(const std::string& bundleID, const std::string& name,
                          bool isAppStoreGame) {
    core::AppRecord record;
    record.id = "bundle:" + bundleID;
    record.bundleID = bundleID;
    record.displayName = name.empty() ? bundleID : name;
    record.isAppStoreGame = isAppStoreGame;
    if (isAppStoreGame) {
        record.categoryType = "public.app-category.puzzle-games";
    }
    return record;
}

core::CatalogSnapshot catalog(std::vector<core::AppRecord> apps) {
    return core::CatalogSnapshot{1, std::move(apps)};
}

LegacyLayout::Entry folder(std::string name, std::vector<std::string> bundleIDs) {
    return LegacyLayout::Entry::folder(std::move(name), std::move(bundleIDs));
}

LegacyLayout::Entry app(std::string bundleID) {
    return LegacyLayout::Entry::app(std::move(bundleID));
}

} // namespace testsupport

void LegacyFixture::SetUp() {
    live.createDirectories(databaseDirectory());
    live.createDirectories(temporaryRoot());
}

LegacyLaunchpadReader::ReadResult LegacyFixture::read() {
    LegacyLaunchpadReader::ReadResult result = reader().read();
    // EXPECT, unlike ASSERT, lets the function go on and return its result.
    EXPECT_EQ(temporaryEntries(), std::vector<std::string>{}) << "a private copy was left";
    return result;
}

std::vector<std::string> LegacyFixture::temporaryEntries() const {
    // A test may have removed the root, and then no copy can be in it.
    if (!fs::exists(temporaryRoot())) {
        return {};
    }
    // Lists through the live file system, so failures injected into `files` do not touch this
    // check.
    return live.list(temporaryRoot());
}

} // namespace velmora::legacy
