#pragma once

#include <string>

namespace SQLite {
class Database;
}

namespace data {

// Brings the tables of `database` to the current model, in one transaction: a new file gets
// every table, an older one (lower `user_version`) gains the tables, columns and indexes it
// lacks without losing a row. Refuses a file from a newer version. Returns false with the
// reason in `error`; the file is then unchanged.
bool prepareSchema(SQLite::Database& database, std::string* error);

// Applies the per-connection settings every context uses.
void configureConnection(SQLite::Database& database);

}  // namespace data
