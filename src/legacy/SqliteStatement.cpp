/*
 * Runs one SQLite statement through its life: prepare, bind, step, read columns, finalise. A
 * failed prepare leaves the handle null, and binding and stepping then report failure. Columns are
 * meant to be read after step() has answered `row`.
 */
#include "legacy/SqliteStatement.h"

#include <sqlite3.h>

#include <limits>

namespace velmora::legacy {

SqliteStatement::SqliteStatement(const SqliteConnection& connection, Sql sql) {
    if (!connection.isOpen()) {
        return;
    }
    sqlite3_stmt* prepared = nullptr;
    if (::sqlite3_prepare_v2(connection.handle(), sql.text(), -1, &prepared, nullptr) !=
        SQLITE_OK) {
        ::sqlite3_finalize(prepared);
        return;
    }
    statement_ = prepared;
}

// Finalising a null statement does nothing, so an unprepared object needs no special case.
SqliteStatement::~SqliteStatement() {
    ::sqlite3_finalize(statement_);
}

bool SqliteStatement::bindText(int index, std::string_view text) {
    // SQLite takes the length as an int, so a longer text is refused before the cast below could
    // change its size.
    if (statement_ == nullptr ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not outlive the call.
    return ::sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
    if (statement_ == nullptr) {
        return Step::failed;
    }
    switch (::sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return Step::row;
    case SQLITE_DONE:
        return Step::done;
    // This includes the interruption raised when the connection's instruction budget runs out.
    default:
        return Step::failed;
    }
}

std::int64_t SqliteStatement::columnInt64(int column) const {
    return ::sqlite3_column_int64(statement_, column);
}

std::optional<std::string> SqliteStatement::columnText(int column) const {
    const unsigned char* text = ::sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        // NULL, or a conversion that ran out of memory; both read as no value.
        return std::nullopt;
    }
    // Asked after the text, because fetching the text may convert the value and change its byte
    // count. Using the count keeps any embedded zero bytes.
    const int size = ::sqlite3_column_bytes(statement_, column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

} // namespace velmora::legacy
