#pragma once

#include "legacy/SqliteConnection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace velmora::legacy {

// One prepared statement, finalised when the object goes away. Its SQL is a text fixed when the
// program is compiled; values reach it only through bound parameters.
class SqliteStatement {
public:
    // SQL text that must be a constant: nothing read at run time can be pasted into it.
    class Sql {
    public:
        // Accepts only a text known at compile time, such as a string literal.
        consteval Sql(const char* text) : text_(text) {}
        // The statement's text.
        const char* text() const { return text_; }

    private:
        const char* text_ = "";
    };

    // How a step ended.
    enum class Step { row, done, failed };

    // Prepares `sql` on `connection`, which must outlive the statement; isPrepared() tells
    // whether it worked.
    SqliteStatement(const SqliteConnection& connection, Sql sql);
    // Finalises the statement.
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Whether the statement was prepared.
    bool isPrepared() const { return statement_ != nullptr; }
    // Binds `text` to the parameter at the 1-based `index`; false when that fails.
    bool bindText(int index, std::string_view text);
    // Runs the statement to its next row.
    Step step();
    // Column `column` of the current row as a 64-bit integer; NULL reads as 0.
    std::int64_t columnInt64(int column) const;
    // Column `column` of the current row as text; nothing for NULL.
    std::optional<std::string> columnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr; // owned; finalised by the destructor
};

} // namespace velmora::legacy
