#include "legacy/SqliteConnection.h"

#include <sqlite3.h>

namespace velmora::legacy {

SqliteConnection::SqliteConnection(const std::filesystem::path& path, std::int64_t checkBudget)
    : remainingChecks_(checkBudget) {
    sqlite3* opened = nullptr;
    const int status = ::sqlite3_open_v2(path.c_str(), &opened,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (status != SQLITE_OK) {
        // A failed open may still hand back a connection, which must be closed.
        ::sqlite3_close_v2(opened);
        return;
    }
    handle_ = opened;
    ::sqlite3_db_config(handle_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    ::sqlite3_db_config(handle_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    ::sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    ::sqlite3_limit(handle_, SQLITE_LIMIT_LENGTH, kMaxLength);
    ::sqlite3_progress_handler(handle_, kInstructionsPerCheck, &SqliteConnection::onProgress, this);
}

SqliteConnection::~SqliteConnection() {
    // The _v2 form defers the close past a statement still alive instead of failing.
    ::sqlite3_close_v2(handle_);
}

std::optional<bool> SqliteConnection::tableHasColumn(const std::string& table,
                                                     const std::string& column) const {
    if (handle_ == nullptr) {
        return std::nullopt;
    }
    switch (::sqlite3_table_column_metadata(handle_, "main", table.c_str(), column.c_str(), nullptr,
                                            nullptr, nullptr, nullptr, nullptr)) {
    case SQLITE_OK:
        return true;
    case SQLITE_ERROR: // no such table or column, or a view
        return false;
    default:
        return std::nullopt;
    }
}

int SqliteConnection::onProgress(void* connection) {
    auto* self = static_cast<SqliteConnection*>(connection);
    return --self->remainingChecks_ < 0 ? 1 : 0;
}

} // namespace velmora::legacy
