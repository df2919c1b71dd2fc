#include "legacy/LegacyDatabase.h"

#include "base/Unicode.h"
#include "legacy/SqliteStatement.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace velmora::legacy {
namespace {

using Children = std::unordered_map<std::int64_t, std::vector<LegacyDatabase::Item>>;
using Texts = std::unordered_map<std::int64_t, std::string>;

constexpr std::array<std::string_view, 2> kDbinfoColumns = {"key", "value"};
constexpr std::array<std::string_view, 3> kItemsColumns = {"type", "parent_id", "ordering"};
constexpr std::array<std::string_view, 2> kAppsColumns = {"item_id", "bundleid"};
constexpr std::array<std::string_view, 2> kGroupsColumns = {"item_id", "title"};
constexpr std::array<LegacyDatabase::RequiredTable, 4> kRequired = {{
    {"dbinfo", kDbinfoColumns},
    {"items", kItemsColumns},
    {"apps", kAppsColumns},
    {"groups", kGroupsColumns},
}};

// Ends the read with `reason`; caught in LegacyDatabase::read.
struct Stop {
    LegacyUnavailableReason reason = LegacyUnavailableReason::unreadable;
};

[[noreturn]] void stop(LegacyUnavailableReason reason) {
    throw Stop{reason};
}

// Steps `statement` to its next row; false when it is done. A failed step, an interrupted one
// included, means the file cannot be read.
bool nextRow(SqliteStatement& statement, std::size_t& rows) {
    switch (statement.step()) {
    case SqliteStatement::Step::row:
        if (++rows > LegacyDatabase::maxRows) {
            stop(LegacyUnavailableReason::unknownFormat);
        }
        return true;
    case SqliteStatement::Step::done:
        return false;
    case SqliteStatement::Step::failed:
        break;
    }
    stop(LegacyUnavailableReason::unreadable);
}

// Whether two names are the same to SQLite, which ignores the case of ASCII letters.
bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// A base-10 integer with an optional sign and nothing else, in the signed 64-bit range.
std::optional<std::int64_t> parseDecimal(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // from_chars takes a leading minus but no plus.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::int64_t readRoot(const SqliteConnection& connection) {
    SqliteStatement statement(connection, "SELECT value FROM dbinfo WHERE key = ?1 LIMIT 1");
    if (!statement.isPrepared() || !statement.bindText(1, "launchpad_root")) {
        stop(LegacyUnavailableReason::unreadable);
    }
    std::optional<std::string> first;
    std::size_t rows = 0;
    while (nextRow(statement, rows)) {
        if (!first) {
            first = statement.columnText(0).value_or("");
        }
    }
    const std::optional<std::int64_t> root = first ? parseDecimal(*first) : std::nullopt;
    if (!root) {
        stop(LegacyUnavailableReason::unknownFormat);
    }
    return *root;
}

// Whether following parent links from some item comes back to it before reaching the root or
// an id outside the table. A damaged tree, and one that would otherwise be walked forever.
bool hasParentLoop(const std::unordered_map<std::int64_t, std::int64_t>& parentOf,
                   std::int64_t root) {
    enum class Mark { onPath, settled };
    std::unordered_map<std::int64_t, Mark> marks;
    marks.reserve(parentOf.size());
    std::vector<std::int64_t> path;
    for (const auto& [start, unused] : parentOf) {
        path.clear();
        std::int64_t current = start;
        while (current != root) {
            const auto parent = parentOf.find(current);
            if (parent == parentOf.end()) {
                break;
            }
            const auto [mark, isNew] = marks.try_emplace(current, Mark::onPath);
            if (!isNew) {
                if (mark->second == Mark::onPath) {
                    return true;
                }
                break;
            }
            path.push_back(current);
            current = parent->second;
        }
        for (const std::int64_t id : path) {
            marks[id] = Mark::settled;
        }
    }
    return false;
}

Children readItems(const SqliteConnection& connection, std::int64_t root) {
    SqliteStatement statement(connection, "SELECT rowid, type, parent_id, ordering FROM items");
    if (!statement.isPrepared()) {
        stop(LegacyUnavailableReason::unreadable);
    }
    Children children;
    std::unordered_map<std::int64_t, std::int64_t> parentOf;
    std::optional<std::int64_t> rootType;
    std::size_t rows = 0;
    while (nextRow(statement, rows)) {
        const LegacyDatabase::Item item{statement.columnInt64(0), statement.columnInt64(1),
                                        statement.columnInt64(3)};
        const std::int64_t parent = statement.columnInt64(2);
        // A declared "rowid" column or a view can repeat ids; such a table is no tree.
        if (!parentOf.emplace(item.id, parent).second) {
            stop(LegacyUnavailableReason::unknownFormat);
        }
        if (item.id == root) {
            rootType = item.type;
        }
        children[parent].push_back(item);
    }
    if (rows == 0 || rootType != LegacyDatabase::rootType || hasParentLoop(parentOf, root)) {
        stop(LegacyUnavailableReason::unknownFormat);
    }
    return children;
}

// Column 1 of each row by the id in column 0; a later row replaces an earlier one. Without
// `keepEmpty`, NULL and empty texts are left out; with it, NULL reads as the empty text.
Texts readTexts(SqliteStatement& statement, bool keepEmpty) {
    if (!statement.isPrepared()) {
        stop(LegacyUnavailableReason::unreadable);
    }
    Texts texts;
    std::size_t rows = 0;
    while (nextRow(statement, rows)) {
        std::optional<std::string> text = statement.columnText(1);
        if (!keepEmpty && (!text || text->empty())) {
            continue;
        }
        texts.insert_or_assign(statement.columnInt64(0), std::move(text).value_or(""));
    }
    return texts;
}

LegacyLayout readLayout(const std::filesystem::path& path) {
    const SqliteConnection connection(path);
    if (!connection.isOpen()) {
        stop(LegacyUnavailableReason::unreadable);
    }
    if (!LegacyDatabase::hasRequiredTables(connection)) {
        stop(LegacyUnavailableReason::unknownFormat);
    }
    const std::int64_t root = readRoot(connection);
    const Children children = readItems(connection, root);
    SqliteStatement apps(connection, "SELECT item_id, bundleid FROM apps");
    const Texts bundleIDs = readTexts(apps, false);
    SqliteStatement groups(connection, "SELECT item_id, title FROM groups");
    const Texts titles = readTexts(groups, true);
    return LegacyDatabase::layout(root, children, bundleIDs, titles);
}

// The items of `parent` of `type` (all of them without one), by ordering, then id.
std::vector<LegacyDatabase::Item> ordered(const Children& children, std::int64_t parent,
                                          std::optional<std::int64_t> type) {
    std::vector<LegacyDatabase::Item> items;
    if (const auto found = children.find(parent); found != children.end()) {
        std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(items),
                     [&](const LegacyDatabase::Item& item) { return !type || item.type == *type; });
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const LegacyDatabase::Item& a, const LegacyDatabase::Item& b) {
                         return std::pair(a.ordering, a.id) < std::pair(b.ordering, b.id);
                     });
    return items;
}

} // namespace

std::span<const LegacyDatabase::RequiredTable> LegacyDatabase::required() {
    return kRequired;
}

LegacyLaunchpadReader::ReadResult LegacyDatabase::read(const std::filesystem::path& path) {
    using Failure = LegacyLaunchpadReader::Failure;
    try {
        return readLayout(path);
    } catch (const Stop& stopped) {
        return Failure{stopped.reason};
    } catch (const std::exception&) {
        // A QueryError, or memory running out on a file far larger than any arrangement.
        return Failure{LegacyUnavailableReason::unreadable};
    }
}

bool LegacyDatabase::hasRequiredTables(const SqliteConnection& connection) {
    // Only the schema's entries are read at first: resolving the columns of a view happens
    // outside the instruction budget, and a chain of thousands of views takes minutes.
    SqliteStatement statement(connection,
                              "SELECT name, type, substr(sql, 1, 13) FROM sqlite_schema");
    if (!statement.isPrepared()) {
        throw QueryError();
    }
    std::array<bool, kRequired.size()> listed{};
    std::size_t entries = 0;
    for (;;) {
        const SqliteStatement::Step step = statement.step();
        if (step == SqliteStatement::Step::failed) {
            throw QueryError();
        }
        if (step == SqliteStatement::Step::done) {
            break;
        }
        if (++entries > maxSchemaEntries) {
            return false;
        }
        const std::string name = statement.columnText(0).value_or("");
        const std::string type = statement.columnText(1).value_or("");
        if (type == "index" || type == "trigger") {
            continue; // names of their own, which no statement here reads from
        }
        for (std::size_t i = 0; i < kRequired.size(); ++i) {
            if (!sameName(name, kRequired[i].table)) {
                continue;
            }
            // SQLite writes "CREATE TABLE " for an ordinary table, "CREATE VIEW " and
            // "CREATE VIRTUAL TABLE " for the others.
            if (type != "table" || statement.columnText(2) != "CREATE TABLE ") {
                return false;
            }
            listed[i] = true;
        }
    }
    if (!std::all_of(listed.begin(), listed.end(), [](bool found) { return found; })) {
        return false;
    }
    // The entries' texts are only what the file says; the columns are asked of the schema as
    // SQLite parsed it, which also refuses a view whatever its entry claims.
    for (const RequiredTable& required : kRequired) {
        for (const std::string_view column : required.columns) {
            const std::optional<bool> found =
                connection.tableHasColumn(std::string(required.table), std::string(column));
            if (!found) {
                throw QueryError();
            }
            if (!*found) {
                return false;
            }
        }
    }
    return true;
}

LegacyLayout LegacyDatabase::layout(std::int64_t root, const Children& children,
                                    const Texts& bundleIDs, const Texts& titles) {
    std::unordered_set<std::string> seen;
    // Each container's children are taken once, whatever ids a caller's table repeats.
    std::unordered_set<std::int64_t> expanded{root};
    const auto take = [&](std::int64_t item) -> std::optional<std::string> {
        const auto found = bundleIDs.find(item);
        if (found == bundleIDs.end() ||
            !seen.insert(base::unicode::lowercased(found->second)).second) {
            return std::nullopt;
        }
        return found->second;
    };

    LegacyLayout result;
    for (const Item& page : ordered(children, root, pageType)) {
        if (!expanded.insert(page.id).second) {
            continue;
        }
        LegacyLayout::Page entries;
        for (const Item& child : ordered(children, page.id, std::nullopt)) {
            if (child.type == appType) {
                if (std::optional<std::string> bundleID = take(child.id)) {
                    entries.push_back(LegacyLayout::Entry::app(std::move(*bundleID)));
                }
                continue;
            }
            if (child.type != groupType || !expanded.insert(child.id).second) {
                continue;
            }
            std::vector<std::string> members;
            for (const Item& folderPage : ordered(children, child.id, pageType)) {
                if (!expanded.insert(folderPage.id).second) {
                    continue;
                }
                for (const Item& member : ordered(children, folderPage.id, appType)) {
                    if (std::optional<std::string> bundleID = take(member.id)) {
                        members.push_back(std::move(*bundleID));
                    }
                }
            }
            const auto title = titles.find(child.id);
            std::string name = title == titles.end()
                                   ? std::string()
                                   : base::unicode::trimmingWhitespaceAndNewlines(title->second);
            entries.push_back(LegacyLayout::Entry::folder(std::move(name), std::move(members)));
        }
        if (!entries.empty()) {
            result.pages.push_back(std::move(entries));
        }
    }
    return result;
}

} // namespace velmora::legacy
