#pragma once

#include <set>
#include <string>

namespace SQLite {
class Database;
}

namespace data {

// Facts about the store kept inside it, so that they live and die with the records they describe
// (the settings file can be lost on its own): one row per mark, by name.
inline constexpr const char* kStoreMarksTable = "z_store_marks";

// Brings the tables of `database` to the current model, in one transaction: a new file gets
// every table, an older one (lower `user_version`) gains the tables, columns and indexes it
// lacks without losing a row. Refuses a file from a newer version. Returns false with the
// reason in `error`; the file is then unchanged. A store that gains its marks here and holds no
// sample without a distance is marked as not needing the sample-distance migration.
bool prepareSchema(SQLite::Database& database, std::string* error);

// Marks the store as not needing the sample-distance migration when every sample it holds has a
// distance (an empty store too). Throws when the store cannot be read or written.
void markSampleDistancesIfComplete(SQLite::Database& database);

// The columns `table` has in `database`; none when there is no such table.
std::set<std::string> tableColumns(SQLite::Database& database, const std::string& table);

// Applies the per-connection settings every context uses.
void configureConnection(SQLite::Database& database);

}  // namespace data
