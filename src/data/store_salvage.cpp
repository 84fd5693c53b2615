#include "data/store_salvage.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "data/object_model.h"
#include "data/predicate.h"
#include "data/store_connection.h"
#include "data/store_schema.h"

namespace data {

namespace {

struct TableCopy {
    std::string table;
    std::vector<std::string> columns;  // the columns both files have
};

// The tables of the model (and the store's marks) with the columns the damaged file has too.
std::vector<TableCopy> tablesToCopy(SQLite::Database& damaged, SQLite::Database& copy) {
    std::vector<std::string> names;
    for (const auto& entity : ObjectModel::shared().entities()) names.push_back(entity.name);
    names.push_back(kStoreMarksTable);
    std::vector<TableCopy> tables;
    for (const auto& name : names) {
        const auto present = tableColumns(damaged, name);
        TableCopy table{name, {}};
        for (const auto& column : tableColumns(copy, name)) {
            if (present.count(column)) table.columns.push_back(column);
        }
        if (!table.columns.empty()) tables.push_back(std::move(table));
    }
    return tables;
}

// Adds the row IDs a statement yields until it ends or meets a page it cannot read.
void collectRowIDs(sqlite3* database, const std::string& sql, std::set<std::int64_t>& ids) {
    try {
        Query query(database, sql);
        while (query.step()) ids.insert(query.integer(0));
    } catch (const StoreError&) {
        // Whatever the walk found before the damage is kept.
    }
}

// Every row ID of the table that can be found: walks of the table from both ends and a walk of
// each of its indexes, which name rows even when the table's own page of them is lost.
std::set<std::int64_t> knownRowIDs(SQLite::Database& damaged, const std::string& table) {
    std::set<std::int64_t> ids;
    sqlite3* handle = damaged.getHandle();
    const std::string from = " FROM " + quoted(table);
    collectRowIDs(handle, "SELECT rowid" + from + " ORDER BY rowid", ids);
    collectRowIDs(handle, "SELECT rowid" + from + " ORDER BY rowid DESC", ids);
    std::vector<std::string> indexes;
    try {
        SQLite::Statement query(damaged,
                                "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                "tbl_name = ?");
        query.bind(1, table);
        while (query.executeStep()) indexes.push_back(query.getColumn(0).getString());
    } catch (const SQLite::Exception&) {
    }
    for (const auto& index : indexes) {
        collectRowIDs(handle, "SELECT rowid" + from + " INDEXED BY " + quoted(index), ids);
    }
    return ids;
}

SalvagedTable copyTable(SQLite::Database& damaged, SQLite::Database& copy, const TableCopy& table) {
    SalvagedTable result{table.table};
    const auto known = knownRowIDs(damaged, table.table);
    if (known.empty()) return result;
    std::string columns;
    std::string placeholders;
    for (const auto& column : table.columns) {
        columns += (columns.empty() ? "" : ", ") + quoted(column);
        placeholders += placeholders.empty() ? "?" : ", ?";
    }
    Query read(damaged.getHandle(),
               "SELECT " + columns + " FROM " + quoted(table.table) + " WHERE rowid = ?");
    Query write(copy.getHandle(), "INSERT INTO " + quoted(table.table) + " (" + columns +
                                      ") VALUES (" + placeholders + ")");
    // Rows between the IDs the walks found may sit on pages no walk reached: each ID in the
    // range is tried.
    for (std::int64_t id = std::min<std::int64_t>(1, *known.begin()); id <= *known.rbegin(); ++id) {
        Query::Reset readDone{read};
        read.bind(1, id);
        bool found = false;
        try {
            found = read.step();
        } catch (const StoreError&) {
            if (known.count(id)) ++result.unreadable;
            continue;
        }
        if (!found) continue;
        Query::Reset writeDone{write};
        for (std::size_t column = 0; column < table.columns.size(); ++column) {
            write.bind(static_cast<int>(column) + 1, read.value(static_cast<int>(column)));
        }
        write.run();
        ++result.copied;
    }
    return result;
}

void removeStoreFile(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix, ignored);
    }
}

}  // namespace

bool salvageStore(const std::filesystem::path& damaged, const std::filesystem::path& copy,
                  std::vector<SalvagedTable>* tables, std::string* error) {
    if (std::filesystem::exists(copy)) {
        if (error) *error = copy.string() + " exists already";
        return false;
    }
    try {
        {
            SQLite::Database source(damaged.string(), SQLite::OPEN_READONLY);
            SQLite::Database target(copy.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            std::string schemaError;
            if (!prepareSchema(target, &schemaError)) throw std::runtime_error(schemaError);
            const auto copies = tablesToCopy(source, target);
            const bool hadMarks = std::any_of(copies.begin(), copies.end(), [](const auto& table) {
                return table.table == kStoreMarksTable;
            });
            SQLite::Transaction transaction(target);
            // The marks of the damaged file, when it kept any, say what its records need.
            target.exec(std::string("DELETE FROM ") + kStoreMarksTable);
            std::vector<SalvagedTable> results;
            for (const auto& table : copies) results.push_back(copyTable(source, target, table));
            if (!hadMarks) markSampleDistancesIfComplete(target);
            transaction.commit();
            const std::string check = target.execAndGet("PRAGMA integrity_check").getString();
            if (check != "ok") throw std::runtime_error("the copy fails its check: " + check);
            // One file with nothing beside it, to be moved into place; opening the store
            // switches it to write-ahead logging again.
            target.exec("PRAGMA journal_mode = DELETE");
            if (tables) *tables = std::move(results);
        }
        return true;
    } catch (const std::exception& exception) {
        removeStoreFile(copy);
        if (error) *error = exception.what();
        return false;
    }
}

}  // namespace data
