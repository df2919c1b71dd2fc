#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace velmora::legacy {

// One read-only SQLite connection to a database file we own a copy of, closed when the object
// goes away. The file's schema is not trusted: no extensions, defensive mode, untrusted schema
// functions refused, texts and blobs capped, and every statement stopped once the connection
// has used up its instruction budget, so that a hostile view cannot hang or exhaust the reader.
class SqliteConnection {
public:
    // Virtual machine instructions between two budget checks.
    static constexpr int kInstructionsPerCheck = 1000;
    // Budget checks a connection may use over its life: about 10^7 instructions, ample for an
    // arrangement of thousands of items.
    static constexpr std::int64_t kDefaultCheckBudget = 10'000;
    // The longest text or blob a statement may produce, in bytes.
    static constexpr int kMaxLength = 1 << 20;

    // Opens `path` with SQLITE_OPEN_READONLY, refusing a symbolic link; isOpen() tells whether
    // it worked. SQLite may still create a missing "-shm" beside the file.
    explicit SqliteConnection(const std::filesystem::path& path,
                              std::int64_t checkBudget = kDefaultCheckBudget);
    // Closes the connection.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Whether the file was opened.
    bool isOpen() const { return handle_ != nullptr; }
    // The connection for statements; nullptr when not open.
    sqlite3* handle() const { return handle_; }
    // Whether the table `table` of the file has the column `column`, from the schema as SQLite
    // parsed it; a view has none (its columns are never resolved). Nothing when the schema
    // cannot be read.
    std::optional<bool> tableHasColumn(const std::string& table, const std::string& column) const;

private:
    static int onProgress(void* connection);

    sqlite3* handle_ = nullptr;        // owned; closed by the destructor
    std::int64_t remainingChecks_ = 0; // budget checks left before statements are interrupted
};

} // namespace velmora::legacy
