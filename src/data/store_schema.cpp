#include "data/store_schema.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <set>

#include "data/model_migration_helper.h"
#include "data/object_context.h"
#include "data/object_store.h"
#include "data/predicate.h"

namespace data {

namespace {

const char* columnType(AttributeType type) {
    switch (type) {
        case AttributeType::String:
            return "TEXT";
        case AttributeType::Integer:
        case AttributeType::Boolean:
        case AttributeType::ToOne:
            return "INTEGER";
        case AttributeType::Double:
        case AttributeType::Date:
            return "REAL";
        case AttributeType::Bytes:
            return "BLOB";
    }
    return "";
}

void createOrExtend(SQLite::Database& database, const EntityDescription& entity) {
    const std::string table = quoted(entity.name);
    auto columns = tableColumns(database, entity.name);
    if (columns.empty()) {
        database.exec("CREATE TABLE " + table +
                      " (id INTEGER PRIMARY KEY, z_version INTEGER NOT NULL DEFAULT 0)");
        columns = {"id", "z_version"};
    }
    if (!columns.count("z_version")) {
        database.exec("ALTER TABLE " + table + " ADD COLUMN z_version INTEGER NOT NULL DEFAULT 0");
    }
    for (const auto& attribute : entity.attributes) {
        if (columns.count(attribute.name)) continue;
        database.exec("ALTER TABLE " + table + " ADD COLUMN " + quoted(attribute.name) + " " +
                      columnType(attribute.type));
    }
    auto index = [&](const std::string& suffix, const std::string& on) {
        database.exec("CREATE INDEX IF NOT EXISTS " + quoted(entity.name + "_" + suffix) + " ON " +
                      table + " (" + on + ")");
    };
    index("uuid", quoted("uuid"));
    for (const auto& attribute : entity.attributes) {
        if (attribute.type != AttributeType::ToOne) continue;
        const bool track = entity.kind == EntityKind::GPSData &&
                           (attribute.name == "activity" || attribute.name == "timedSegment");
        if (track) {
            // Tracks are read in capture order per activity and per segment; with the record
            // version in the index, a context that has the samples loaded needs no table reads.
            index(attribute.name + "_track",
                  quoted(attribute.name) + ", " + quoted("timecaptured") + ", z_version");
        } else {
            index(attribute.name, quoted(attribute.name));
        }
    }
}

// Stores before this version kept the migration's mark only in the settings file.
constexpr int kFirstVersionWithMarks = 3;

}  // namespace

std::set<std::string> tableColumns(SQLite::Database& database, const std::string& table) {
    std::set<std::string> columns;
    SQLite::Statement query(database, "SELECT name FROM pragma_table_info(?)");
    query.bind(1, table);
    while (query.executeStep()) columns.insert(query.getColumn(0).getString());
    return columns;
}

void markSampleDistancesIfComplete(SQLite::Database& database) {
    // Samples are written with their distance; only records of versions that had no such
    // column, or read from a form without one, lack it.
    const std::string samples = quoted(ObjectModel::shared().entity(EntityKind::GPSData).name);
    if (database
            .execAndGet("SELECT EXISTS (SELECT 1 FROM " + samples + " WHERE " + quoted("distance") +
                        " IS NULL)")
            .getInt()) {
        return;
    }
    SQLite::Statement mark(database, std::string("INSERT OR REPLACE INTO ") + kStoreMarksTable +
                                         " (name, value) VALUES (?, ?)");
    mark.bind(1, SMModelMigrationHelper::kMigratedKey);
    mark.bind(2, SMModelMigrationHelper::kMigratedValue);
    mark.exec();
}

void configureConnection(SQLite::Database& database) {
    database.setBusyTimeout(5000);
    // With write-ahead logging a killed process loses nothing committed; a power cut may lose
    // the last commits but never corrupts the file.
    database.exec("PRAGMA synchronous = NORMAL");
    // Pages are read through a small cache and not mapped: a whole track read at once would
    // otherwise stay resident as mapped or cached pages beside the records made from it, and
    // the system's file cache serves pages read again about as fast.
    database.exec("PRAGMA cache_size = -2048");
    database.exec("PRAGMA mmap_size = 0");
}

bool prepareSchema(SQLite::Database& database, std::string* error) {
    try {
        const int version = database.execAndGet("PRAGMA user_version").getInt();
        if (version > ObjectStore::kSchemaVersion) {
            if (error) {
                *error = "the store was written by a newer version of Quenta (schema " +
                         std::to_string(version) + ", this version reads up to " +
                         std::to_string(ObjectStore::kSchemaVersion) + ")";
            }
            return false;
        }
        if (version < ObjectStore::kSchemaVersion) {
            SQLite::Transaction transaction(database);
            for (const auto& entity : ObjectModel::shared().entities())
                createOrExtend(database, entity);
            database.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kStoreMarksTable +
                          " (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
            if (version < kFirstVersionWithMarks) markSampleDistancesIfComplete(database);
            database.exec("PRAGMA user_version = " + std::to_string(ObjectStore::kSchemaVersion));
            transaction.commit();
        }
        const std::string mode = database.execAndGet("PRAGMA journal_mode = WAL").getString();
        if (mode != "wal") {
            if (error)
                *error = "the store cannot use write-ahead logging (journal mode " + mode + ")";
            return false;
        }
        return true;
    } catch (const std::exception& exception) {
        if (error) *error = exception.what();
        return false;
    }
}

}  // namespace data
