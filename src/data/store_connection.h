#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/object_model.h"
#include "data/record_values.h"
#include "data/store_value.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;
namespace SQLite {
class Database;
}  // namespace SQLite

namespace data {

class ManagedObject;

// A statement that SQLite refused, with SQLite's extended result code.
class StoreError : public std::runtime_error {
  public:
    StoreError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

// SQLite's extended result code carried by a failed statement's exception (ours or the SQLite
// wrapper's); 0 for any other exception.
int storeErrorCode(const std::exception& exception);
// The code says the file itself is damaged: reading it again will not help, and writing to it
// may spread the damage.
bool isDamageCode(int code);

// A prepared statement of one connection, used through SQLite's own calls. Failures throw a
// StoreError, to be turned into an error by the operation that ran the statement.
class Query {
  public:
    Query(sqlite3* database, const std::string& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void bind(int index, AttributeType type, const Value& value);
    // Binds attribute `attribute` of `values` in place: the record must outlive the statement's
    // run.
    void bind(int index, AttributeType type, const RecordValues& values, std::size_t attribute);
    void bind(int index, std::int64_t value);
    // Binds a value exactly as SQLite holds it (storage class included).
    void bind(int index, const sqlite3_value* value);
    // True while there is a row to read.
    bool step();
    void run();
    std::int64_t integer(int column) const;
    // The column of the current row as SQLite holds it; valid until the next step.
    sqlite3_value* value(int column) const;
    // The column of the current row in the kind an attribute of `type` stores (absent for NULL),
    // converted as a record read from the store converts it.
    Value value(int column, AttributeType type) const;
    // Makes the statement ready for its next use, whatever path leaves the block.
    struct Reset {
        Query& query;
        ~Reset();
    };

  private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// One connection to the store file with its prepared statements; one thread at a time.
//
// Records are read through the SQL function `kRowFunction`: a statement selects it over a
// record's id, version and attribute columns, and SQLite hands the function all the columns of
// a row in one call, which costs far less than a call into the connection per column when
// whole tracks are read.
class StoreConnection {
  public:
    static constexpr const char* kRowFunction = "store_row";

    // Opens the file with the store's settings, for reading only when `readOnly`; throws when
    // it cannot.
    StoreConnection(const std::filesystem::path& file, bool readOnly);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    SQLite::Database& database() { return *database_; }
    // The prepared statement for `sql`, kept for the connection's life.
    Query& statement(const std::string& sql);
    // How often other connections have committed, as SQLite counts it.
    std::int64_t dataVersion();

    // Runs a statement that selects the row function over records of `entity`. Each row is read
    // into the object `knownObject(id)` gives, or into `newObject(id, slots)` when that gives
    // none (slots: fresh ones, all absent, for the object to hold). The objects come back in the
    // statement's order.
    using KnownObject = std::function<std::shared_ptr<ManagedObject>(std::int64_t objectID)>;
    using NewObject = std::function<std::shared_ptr<ManagedObject>(
        std::int64_t objectID, std::shared_ptr<PackedValue[]> slots)>;
    std::vector<std::shared_ptr<ManagedObject>> readObjects(Query& query,
                                                            const EntityDescription& entity,
                                                            const KnownObject& knownObject,
                                                            const NewObject& newObject);

  private:
    struct RowSink;
    static void receiveRow(sqlite3_context* call, int count, sqlite3_value** values);

    std::unique_ptr<SQLite::Database> database_;
    std::unordered_map<std::string, std::unique_ptr<Query>> statements_;
    Query* dataVersionQuery_ = nullptr;  // asked before every fetch the context has cached
    RowSink* sink_ = nullptr;            // while a statement reads records
};

}  // namespace data
