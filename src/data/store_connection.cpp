/*
 * Wraps one SQLite connection of the store: statements are prepared once per SQL text and driven
 * through Query, which turns SQLite's failure codes into StoreError exceptions. Records are read
 * by the registered store_row function, whose user data is the connection. readObjects points the
 * connection at a RowSink, and each call of the function fills one object and returns its index in
 * the sink. The indexes the statement yields then set the objects' final order.
 */
#include "data/store_connection.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <stdexcept>

#include "data/managed_object.h"
#include "data/store_schema.h"
#include "data/value_arena.h"

namespace data {

namespace {

// Reads the code and message the connection's last failed call left, so nothing else may run on
// the connection in between.
[[noreturn]] void throwLastError(sqlite3* database) {
    throw StoreError(sqlite3_extended_errcode(database), sqlite3_errmsg(database));
}

}  // namespace

int storeErrorCode(const std::exception& exception) {
    if (const auto* failure = dynamic_cast<const StoreError*>(&exception)) return failure->code();
    if (const auto* library = dynamic_cast<const SQLite::Exception*>(&exception))
        return library->getExtendedErrorCode();
    return 0;
}

bool isDamageCode(int code) {
    // Extended codes keep the primary code in the low byte, so SQLITE_CORRUPT | (1 << 8) masks
    // back to SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Query::Query(sqlite3* database, const std::string& sql) : database_(database) {
    // The persistent flag tells SQLite the statement is kept for reuse, as the connection's cache
    // keeps it.
    if (sqlite3_prepare_v3(database, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
        throwLastError(database);
    }
}

Query::~Query() {
    sqlite3_finalize(statement_);
}

void Query::bind(int index, AttributeType type, const Value& value) {
    int result = SQLITE_OK;
    // Strings are bound with SQLITE_STATIC, which keeps a pointer instead of a copy, so the Value
    // must stay alive until the statement is reset.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        result = sqlite3_bind_int64(statement_, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        result = sqlite3_bind_double(statement_, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        result =
            type == AttributeType::Bytes
                ? sqlite3_bind_blob64(statement_, index, text->data(), text->size(), SQLITE_STATIC)
                : sqlite3_bind_text64(statement_, index, text->data(), text->size(), SQLITE_STATIC,
                                      SQLITE_UTF8);
    } else {
        result = sqlite3_bind_null(statement_, index);
    }
    if (result != SQLITE_OK) throwLastError(database_);
}

void Query::bind(int index, AttributeType type, const RecordValues& values, std::size_t attribute) {
    int result = SQLITE_OK;
    // An absent attribute binds NULL whatever its type.
    if (values.isAbsent(attribute)) {
        result = sqlite3_bind_null(statement_, index);
    } else {
        switch (storedKind(type)) {
            case StoredKind::Integer:
                result = sqlite3_bind_int64(statement_, index, values.integer(attribute));
                break;
            case StoredKind::Real:
                result = sqlite3_bind_double(statement_, index, values.real(attribute));
                break;
            case StoredKind::Text: {
                const std::string_view text = values.text(attribute);
                result = type == AttributeType::Bytes
                             ? sqlite3_bind_blob64(statement_, index, text.data(), text.size(),
                                                   SQLITE_STATIC)
                             : sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                                   SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
        }
    }
    if (result != SQLITE_OK) throwLastError(database_);
}

void Query::bind(int index, std::int64_t value) {
    bind(index, AttributeType::Integer, Value(value));
}

void Query::bind(int index, const sqlite3_value* value) {
    if (sqlite3_bind_value(statement_, index, value) != SQLITE_OK) throwLastError(database_);
}

bool Query::step() {
    const int result = sqlite3_step(statement_);
    // Any other result throws, including an error reported by the row function, and the exception
    // carries that function's message.
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throwLastError(database_);
}

void Query::run() {
    while (step()) {
    }
}

std::int64_t Query::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

sqlite3_value* Query::value(int column) const {
    return sqlite3_column_value(statement_, column);
}

Value Query::value(int column, AttributeType type) const {
    sqlite3_value* stored = value(column);
    if (sqlite3_value_type(stored) == SQLITE_NULL) return Value();
    // SQLite converts across storage classes: text '12' read for an integer attribute gives 12,
    // and a zero-length blob's null pointer gives the empty string.
    switch (storedKind(type)) {
        case StoredKind::Integer:
            return Value(static_cast<std::int64_t>(sqlite3_value_int64(stored)));
        case StoredKind::Real:
            return Value(sqlite3_value_double(stored));
        case StoredKind::Text: {
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
            const auto size = static_cast<std::size_t>(sqlite3_value_bytes(stored));
            return Value(bytes ? std::string(bytes, size) : std::string());
        }
    }
    return Value();
}

Query::Reset::~Reset() {
    // Clearing the bindings as well means the next use starts with every parameter NULL and no
    // pointer left over from SQLITE_STATIC binds.
    sqlite3_reset(query.statement_);
    sqlite3_clear_bindings(query.statement_);
}

namespace {

// Reads a stored value into attribute `index` of `values`, in the kind the attribute stores
// whatever the column holds.
void readValue(sqlite3_value* stored, AttributeType type, RecordValues& values, std::size_t index) {
    if (sqlite3_value_type(stored) == SQLITE_NULL) {
        values.setAbsent(type, index);
        return;
    }
    switch (storedKind(type)) {
        case StoredKind::Integer:
            values.setInteger(index, static_cast<std::int64_t>(sqlite3_value_int64(stored)));
            return;
        case StoredKind::Real:
            values.setReal(index, sqlite3_value_double(stored));
            return;
        case StoredKind::Text: {
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
            const auto size = static_cast<std::size_t>(sqlite3_value_bytes(stored));
            values.setText(index, bytes ? std::string_view(bytes, size) : std::string_view());
            return;
        }
    }
}

}  // namespace

StoreConnection::StoreConnection(const std::filesystem::path& file, bool readOnly)
    : database_(std::make_unique<SQLite::Database>(
          file.string(),
          (readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) | SQLite::OPEN_NOMUTEX)) {
    configureConnection(*database_);
    // Direct use only: a view or trigger in a tampered file cannot call it.
    if (sqlite3_create_function_v2(database_->getHandle(), kRowFunction, -1,
                                   SQLITE_UTF8 | SQLITE_DIRECTONLY, this, &receiveRow, nullptr,
                                   nullptr, nullptr) != SQLITE_OK) {
        throwLastError(database_->getHandle());
    }
}

StoreConnection::~StoreConnection() = default;

Query& StoreConnection::statement(const std::string& sql) {
    // A failed prepare leaves this entry empty, so the next call prepares again; queries sit
    // behind unique_ptr, so returned references survive rehashing.
    auto& cached = statements_[sql];
    if (!cached) cached = std::make_unique<Query>(database_->getHandle(), sql);
    return *cached;
}

std::int64_t StoreConnection::dataVersion() {
    if (!dataVersionQuery_) dataVersionQuery_ = &statement("PRAGMA data_version");
    Query& version = *dataVersionQuery_;
    Query::Reset guard{version};
    return version.step() ? version.integer(0) : 0;
}

// Where the rows of the statement being read go, and which object each row is read into.
struct StoreConnection::RowSink {
    const EntityDescription& entity;
    const KnownObject& knownObject;
    const NewObject& newObject;
    // Hands fresh slot arrays to the objects this read creates, one slot per attribute.
    ValueArena arena{entity.attributeTypes.size()};
    std::vector<std::shared_ptr<ManagedObject>> received;
};

void StoreConnection::receiveRow(sqlite3_context* call, int count, sqlite3_value** values) {
    RowSink* sink = static_cast<StoreConnection*>(sqlite3_user_data(call))->sink_;
    // Arguments are the id, the version, then one per attribute, so an entity of 3 attributes
    // needs 5; with no sink, the statement is not one that readObjects runs.
    if (!sink || static_cast<std::size_t>(count) != sink->entity.attributeTypes.size() + 2) {
        sqlite3_result_error(call, "store_row: not a read of this connection", -1);
        return;
    }
    // Exceptions must not cross SQLite's C frames; caught here, they become the function's error,
    // which makes step throw.
    try {
        const std::int64_t objectID = sqlite3_value_int64(values[0]);
        auto object = sink->knownObject(objectID);
        // A known object is read into in place, and its values are replaced by the stored ones.
        if (!object) object = sink->newObject(objectID, sink->arena.take());
        object->version_ = sqlite3_value_int64(values[1]);
        const auto& types = sink->entity.attributeTypes;
        for (std::size_t index = 0; index < types.size(); ++index) {
            readValue(values[index + 2], types[index], object->values_, index);
        }
        object->changedMask_ = 0;
        sink->received.push_back(std::move(object));
        // The result is the object's position in received, e.g. 0 for the first row read.
        sqlite3_result_int64(call, static_cast<sqlite3_int64>(sink->received.size() - 1));
    } catch (const std::exception& exception) {
        sqlite3_result_error(call, exception.what(), -1);
    }
}

std::vector<std::shared_ptr<ManagedObject>> StoreConnection::readObjects(
    Query& query, const EntityDescription& entity, const KnownObject& knownObject,
    const NewObject& newObject) {
    RowSink sink{entity, knownObject, newObject};
    // Unset clears the pointer on every exit, thrown ones included, so later calls of the function
    // outside a read are refused.
    sink_ = &sink;
    struct Unset {
        StoreConnection& connection;
        ~Unset() { connection.sink_ = nullptr; }
    } unset{*this};
    // SQLite may read the rows before it sorts them; each result row names the row it came from.
    std::vector<std::int64_t> order;
    bool inReadOrder = true;
    while (query.step()) {
        const std::int64_t index = query.integer(0);
        if (index < 0 || static_cast<std::size_t>(index) >= sink.received.size()) {
            throw std::runtime_error("store_row: a result row without its record");
        }
        // Stays true only while the indexes run 0, 1, 2, ...; then, if every built object came
        // back, received is returned as it is.
        inReadOrder = inReadOrder && static_cast<std::size_t>(index) == order.size();
        order.push_back(index);
    }
    if (inReadOrder && order.size() == sink.received.size()) return std::move(sink.received);
    std::vector<std::shared_ptr<ManagedObject>> result;
    result.reserve(order.size());
    // Otherwise the statement's order wins: indexes 2, 0, 1 give the third, first and second
    // objects built, and objects whose rows left the result are dropped.
    for (const std::int64_t index : order) {
        result.push_back(sink.received[static_cast<std::size_t>(index)]);
    }
    return result;
}

}  // namespace data
