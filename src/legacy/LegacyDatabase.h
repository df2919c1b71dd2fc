#pragma once

#include "legacy/LegacyLaunchpadReader.h"
#include "legacy/LegacyLayout.h"
#include "legacy/SqliteConnection.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::legacy {

// The earlier launcher's database: its schema check and the walk of its item tree into a
// LegacyLayout. The file belongs to the operating system; only the tables, columns and item
// types below are relied on.
struct LegacyDatabase {
    LegacyDatabase() = delete;

    // A table and the columns it must have.
    struct RequiredTable {
        std::string_view table;
        std::span<const std::string_view> columns;
    };

    // One row of "items".
    struct Item {
        std::int64_t id = 0; // the row's rowid
        std::int64_t type = 0;
        std::int64_t ordering = 0;

        friend bool operator==(const Item&, const Item&) = default;
    };

    // A statement that could not be prepared or did not run to its end.
    struct QueryError : std::exception {
        const char* what() const noexcept override { return "legacy database query failed"; }
    };

    // Item types as the earlier launcher stored them.
    static constexpr std::int64_t rootType = 1;
    static constexpr std::int64_t groupType = 2;
    static constexpr std::int64_t pageType = 3;
    static constexpr std::int64_t appType = 4;

    // The most rows read from one table; a larger one is not an arrangement anyone made.
    static constexpr std::size_t maxRows = 100'000;
    // The most entries the schema may list; the earlier launcher's has a few dozen.
    static constexpr std::size_t maxSchemaEntries = 1'000;

    // The tables this reader needs and their columns: "dbinfo", "items", "apps", "groups".
    static std::span<const RequiredTable> required();

    // Reads the database file at `path`, opened read-only, into a layout; never throws.
    static LegacyLaunchpadReader::ReadResult read(const std::filesystem::path& path);
    // Whether the schema lists at most maxSchemaEntries entries, and each table of required()
    // as an ordinary table (no view, no virtual table) with its columns. Throws QueryError when
    // the schema cannot be read.
    static bool hasRequiredTables(const SqliteConnection& connection);
    // The layout below `root`: main pages (type 3) in order, their applications (type 4) and
    // groups (type 2), a group's members gathered from its pages. A bundle identifier is kept
    // only at its first place, letter case ignored; every id is expanded at most once.
    static LegacyLayout layout(std::int64_t root,
                               const std::unordered_map<std::int64_t, std::vector<Item>>& children,
                               const std::unordered_map<std::int64_t, std::string>& bundleIDs,
                               const std::unordered_map<std::int64_t, std::string>& titles);
};

} // namespace velmora::legacy
