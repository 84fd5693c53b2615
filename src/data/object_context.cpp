/*
 * Keeps one context's objects in step with the SQLite store. Per entity kind, a registry maps IDs
 * to live objects, and three lists hold unsaved inserts, updates and deletes. Reads go through
 * storedMatches, which caches each request's matching stored rows until the data version moves or
 * this context saves or drops objects of that entity; fetchResolved then overlays the unsaved
 * changes. save writes the three lists in one immediate transaction, settles the objects and posts
 * what changed. Other contexts queue that record and apply it on their owner thread, and the
 * public operations process queued merges first.
 */
#include "data/object_context.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <stdexcept>

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "data/object_store.h"
#include "data/store_connection.h"
#include "data/store_schema.h"
#include "platform/environment.h"

namespace data {

namespace {

// The fixed statements of each entity, built once. Those that read whole records select one
// value per row: the row function over every column (see ObjectContext::receiveRow).
struct EntitySql {
    // "id, z_version" followed by every attribute in attribute order. Both the row function and
    // the insert statement rely on this order.
    std::string columns;
    std::string readAll;  // every record, without a WHERE clause
    std::string readById;
    std::string readByIds;
    std::string insert;
    std::string remove;
};

// readByIds always has exactly this many placeholders, so readRows must fill every one of them.
constexpr std::size_t kIdsPerRead = 256;
// Built on first use from the shared model and looked up by the kind's numeric value. This relies
// on the model listing its entities in kind order.
const EntitySql& sqlFor(const EntityDescription& entity) {
    static const std::vector<EntitySql> all = [] {
        std::vector<EntitySql> result;
        for (const auto& description : ObjectModel::shared().entities()) {
            EntitySql sql;
            const std::string table = quoted(description.name);
            sql.columns = "id, z_version";
            std::string placeholders = "?, ?";
            for (const auto& attribute : description.attributes) {
                sql.columns += ", " + quoted(attribute.name);
                placeholders += ", ?";
            }
            // For an entity T with attributes a and b this gives: SELECT rowfn(id, z_version, "a",
            // "b") FROM "T". Here rowfn is the connection's row function.
            sql.readAll = std::string("SELECT ") + StoreConnection::kRowFunction + "(" +
                          sql.columns + ") FROM " + table;
            sql.readById = sql.readAll + " WHERE id = ?";
            // A fixed IN list of kIdsPerRead placeholders, so the one cached statement serves
            // every chunk.
            sql.readByIds = sql.readAll + " WHERE id IN (?";
            for (std::size_t index = 1; index < kIdsPerRead; ++index) sql.readByIds += ", ?";
            sql.readByIds += ")";
            sql.insert =
                "INSERT INTO " + table + " (" + sql.columns + ") VALUES (" + placeholders + ")";
            sql.remove = "DELETE FROM " + table + " WHERE id = ?";
            result.push_back(std::move(sql));
        }
        return result;
    }();
    return all[static_cast<std::size_t>(entity.kind)];
}

// Sets the version and only the attributes in `changed`: an index over untouched columns
// then keeps its pages (the summary of a recording is saved every second), and a column
// another context changed meanwhile keeps that change.
std::string updateSql(const EntityDescription& entity, std::uint64_t changed) {
    // Mask bits map to attribute positions, so at most 64 attributes can be marked. For attributes
    // a, b, c and changed = 0b101, this gives: UPDATE "T" SET z_version = ?, "a" = ?, "c" = ?
    // WHERE id = ?
    std::string sql = "UPDATE " + quoted(entity.name) + " SET z_version = ?";
    for (std::size_t index = 0; index < entity.attributes.size(); ++index) {
        if (changed & (std::uint64_t{1} << index)) {
            sql += ", " + quoted(entity.attributes[index].name) + " = ?";
        }
    }
    return sql + " WHERE id = ?";
}

// Appends a parameter value to a cache key, tagged by kind so that 1 and "1" differ.
void appendKey(std::string& key, const Value& value) {
    // The variant index becomes a one-character tag. Doubles are appended as raw bytes, so
    // distinct bit patterns give distinct keys. Strings carry a length prefix, so text holding ';'
    // cannot run into the next value. Other kinds contribute only the tag.
    key += static_cast<char>('0' + value.index());
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        key += std::to_string(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        key.append(reinterpret_cast<const char*>(real), sizeof *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        key += std::to_string(text->size()) + ':' + *text;
    }
    key += ';';
}

// A request with its values, as the key of its cached matches: every part that changes the
// SQL or its parameters, in a form no other request shares. Cheaper to make than the SQL, which
// a request answered from the cache never needs.
std::string requestKey(const ResolvedRequest& request) {
    // The kind, each condition's attribute position and each comparison take one character apiece,
    // so the key stays short.
    std::string key(1, static_cast<char>(request.entity->kind));
    for (const auto& condition : request.conditions) {
        key += static_cast<char>(condition.attribute);
        key += static_cast<char>(condition.comparison);
        appendKey(key, condition.value);
    }
    // Attribute positions are below 64: this mark cannot be read as one.
    key += '|';
    for (const auto& sort : request.sorts) {
        key += static_cast<char>(sort.attribute);
        key += sort.ascending ? 'a' : 'd';
    }
    return key;
}

// Removes by identity, not by value.
void removeFrom(std::vector<std::shared_ptr<ManagedObject>>& list, const ManagedObject* object) {
    std::erase_if(list, [object](const auto& entry) { return entry.get() == object; });
}

}  // namespace

// Records the creating thread, which alone applies merges directly. It also makes one registry and
// one match cache per entity kind.
ObjectContext::ObjectContext(std::shared_ptr<ObjectStore> store)
    : store_(std::move(store)),
      ownerThread_(std::this_thread::get_id()),
      registered_(kEntityCount),
      matchCache_(kEntityCount) {}

// Objects can outlive the context through shared pointers held elsewhere, so each is cut loose
// here. Deleted stored objects are still registered, so some are detached twice, which changes
// nothing.
ObjectContext::~ObjectContext() {
    for (auto& map : registered_) {
        map.forEach([this](const auto& object) { detach(*object); });
    }
    for (auto& object : deleted_) detach(*object);
}

// deletedInContext_ is left as it is, so an object deleted here still reads as deleted after
// detaching.
void ObjectContext::detach(ManagedObject& object) {
    object.context_ = nullptr;
    object.inserted_ = false;
    object.updated_ = false;
}

// Opens the connection lazily on first need. A read-only or damaged store gets a read-only
// connection.
bool ObjectContext::ensureConnection(std::string* error) {
    if (connection_) return true;
    if (!store_->isOpen()) {
        if (error) *error = store_->openError();
        return false;
    }
    try {
        connection_ = std::make_unique<StoreConnection>(
            store_->file(), store_->isReadOnly() || store_->isDamaged());
        return true;
    } catch (const std::exception& exception) {
        if (error) *error = std::string("cannot connect to the object store: ") + exception.what();
        return false;
    }
}

// Tells the store the message and whether its error code means damage, then hands the message back
// for the caller's error.
std::string ObjectContext::noteFailure(const std::exception& exception) {
    store_->noteFailure(exception.what(), isDamageCode(storeErrorCode(exception)));
    return exception.what();
}

Query& ObjectContext::statement(const std::string& sql) {
    return connection_->statement(sql);
}

// The ID comes from the store at once, so the object has its permanent ID before any save. It is
// both registered and listed as inserted.
std::shared_ptr<ManagedObject> ObjectContext::insertNewObject(EntityKind entity) {
    processPendingMerges();
    auto object = newObject(ObjectModel::shared().entity(entity), store_->allocateObjectID(entity));
    object->inserted_ = true;
    registered_[static_cast<std::size_t>(entity)].insert(object->objectID_, object);
    inserted_.push_back(object);
    return object;
}

// Only the first change to a clean object lists it in updated_. Inserted or deleted objects are
// already pending, so later changes add nothing.
void ObjectContext::objectDidChange(ManagedObject& object) {
    if (object.inserted_ || object.updated_ || object.deletedInContext_) return;
    // An object with a context is registered there until it is detached.
    const auto* registered =
        registered_[static_cast<std::size_t>(object.entityKind())].find(object.objectID_);
    assert(registered && registered->get() == &object);
    if (!registered) return;
    object.updated_ = true;
    updated_.push_back(*registered);
}

// Ignores null objects, objects of another context and objects already deleted here.
void ObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object) {
    processPendingMerges();
    if (!object || object->context_ != this || object->deletedInContext_) return;
    deleteRecursively(object);
}

// The mark is set first. The fetches below skip objects deleted in this context, so a cascade that
// loops back cannot visit an object twice. Each to-one attribute of any entity that targets this
// kind is then handled: referring records are deleted for Cascade, and have their link set absent
// otherwise.
void ObjectContext::deleteRecursively(const std::shared_ptr<ManagedObject>& object) {
    object->deletedInContext_ = true;
    const auto& model = ObjectModel::shared();
    for (const auto& source : model.entities()) {
        for (std::size_t index = 0; index < source.attributes.size(); ++index) {
            const auto& attribute = source.attributes[index];
            if (attribute.type != AttributeType::ToOne || attribute.target != object->entityKind())
                continue;
            FetchRequest request{
                source.kind, Predicate::where(attribute.name, Comparison::Equal, object), {}};
            for (const auto& related : executeFetchRequest(request)) {
                if (attribute.onTargetDeleted == DeleteRule::Cascade) {
                    deleteRecursively(related);
                } else {
                    related->setValueAt(index, Value());
                }
            }
        }
    }
    if (object->inserted_) {
        // Never stored: forgetting it is all there is to do.
        forget(object);
        return;
    }
    // A stored object leaves updated_ and waits in deleted_. It stays registered until save
    // removes its row.
    if (object->updated_) removeFrom(updated_, object.get());
    object->updated_ = false;
    deleted_.push_back(object);
}

// Cached matches of its entity may hold the object, so they are cleared before it is unregistered,
// taken off every pending list and detached.
void ObjectContext::forget(const std::shared_ptr<ManagedObject>& object) {
    forgetStoredMatchesOf(object->entityKind());
    registered_[static_cast<std::size_t>(object->entityKind())].erase(object->objectID_);
    if (object->inserted_) removeFrom(inserted_, object.get());
    if (object->updated_) removeFrom(updated_, object.get());
    if (object->deletedInContext_) removeFrom(deleted_, object.get());
    detach(*object);
}

// entity.make builds the entity's own subclass. The values come from the given slots, or are the
// defaults when there are none.
std::shared_ptr<ManagedObject> ObjectContext::newObject(const EntityDescription& entity,
                                                        std::int64_t objectID,
                                                        std::shared_ptr<PackedValue[]> slots) {
    auto object = entity.make();
    object->objectID_ = objectID;
    object->context_ = this;
    object->bindValues(std::move(slots));
    return object;
}

// knownObject lets the connection fill an object this context already holds instead of making a
// second one for the same ID. Rows it does not know become new objects bound to this context.
std::vector<std::shared_ptr<ManagedObject>> ObjectContext::readObjects(
    Query& query, const EntityDescription& entity,
    const StoreConnection::KnownObject& knownObject) {
    return connection_->readObjects(
        query, entity, knownObject,
        [this, &entity](std::int64_t id, std::shared_ptr<PackedValue[]> slots) {
            return newObject(entity, id, std::move(slots));
        });
}

// Parameters are bound at positions 1, 2, and so on, in the order whereClause collected them.
void ObjectContext::bindParameters(Query& statement, const std::vector<const Value*>& parameters) {
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        statement.bind(static_cast<int>(index) + 1, AttributeType::String, *parameters[index]);
    }
}

// Reads in chunks of kIdsPerRead. With 300 IDs, the first pass binds IDs 0–255. The second binds
// IDs 256–299 and repeats ID 299 in the remaining 212 places. Rows of registered objects refresh
// those objects, and new objects are registered.
void ObjectContext::readRows(const EntityDescription& entity,
                             const std::vector<std::int64_t>& ids) {
    constexpr std::size_t kChunk = kIdsPerRead;
    if (ids.empty()) return;
    auto& query = statement(sqlFor(entity).readByIds);
    auto& map = registered_[static_cast<std::size_t>(entity.kind)];
    const StoreConnection::KnownObject registered = [&](std::int64_t id) {
        const auto* known = map.find(id);
        return known ? *known : nullptr;
    };
    for (std::size_t start = 0; start < ids.size(); start += kChunk) {
        Query::Reset guard{query};
        for (std::size_t index = 0; index < kChunk; ++index) {
            // Unused places repeat the last ID, which changes nothing.
            query.bind(static_cast<int>(index) + 1, ids[std::min(start + index, ids.size() - 1)]);
        }
        for (const auto& object : readObjects(query, entity, registered)) {
            map.insert(object->objectID_, object);
        }
    }
}

// A registered object is returned unless it is deleted here. Otherwise its row is read into a new
// object. Null means the row is missing or the read failed.
std::shared_ptr<ManagedObject> ObjectContext::objectWithID(EntityKind entity,
                                                           std::int64_t objectID) {
    processPendingMerges();
    auto& map = registered_[static_cast<std::size_t>(entity)];
    if (const auto* known = map.find(objectID)) {
        return (*known)->deletedInContext_ ? nullptr : *known;
    }
    auto object = newObject(ObjectModel::shared().entity(entity), objectID);
    if (!refreshFromStore(object)) return nullptr;
    map.insert(objectID, object);
    return object;
}

// knownObject always answers with this object, so the row's values land in it. The result is true
// only when the row exists. Failures are reported to the store and give false.
bool ObjectContext::refreshFromStore(const std::shared_ptr<ManagedObject>& object) {
    if (!ensureConnection(nullptr)) return false;
    const auto& description = object->entity();
    try {
        auto& query = statement(sqlFor(description).readById);
        Query::Reset guard{query};
        query.bind(1, object->objectID_);
        return !readObjects(query, description, [&](std::int64_t) { return object; }).empty();
    } catch (const std::exception& exception) {
        noteFailure(exception);
        return false;
    }
}

std::vector<std::shared_ptr<ManagedObject>> ObjectContext::executeFetchRequest(
    const FetchRequest& request, std::string* error) {
    processPendingMerges();
    auto resolved = resolveRequest(request, error);
    if (!resolved) return {};
    return fetchResolved(*resolved, error);
}

// With unsaved changes of this entity, the count comes from a full fetch so that pending inserts,
// updates and deletes are counted. Otherwise SQLite counts the stored rows alone.
std::size_t ObjectContext::countForFetchRequest(const FetchRequest& request, std::string* error) {
    processPendingMerges();
    auto resolved = resolveRequest(request, error);
    if (!resolved) return 0;
    if (hasPendingChangesOf(resolved->entity->kind)) return fetchResolved(*resolved, error).size();
    if (!ensureConnection(error)) return 0;
    try {
        std::vector<const Value*> parameters;
        auto& query = statement("SELECT COUNT(*) FROM " + quoted(resolved->entity->name) +
                                whereClause(*resolved, parameters));
        Query::Reset guard{query};
        bindParameters(query, parameters);
        return query.step() ? static_cast<std::size_t>(query.integer(0)) : 0;
    } catch (const std::exception& exception) {
        const std::string reason = noteFailure(exception);
        if (error) *error = reason;
        return 0;
    }
}

// Attribute positions are checked before any work. `values` is reused for every row. Column 0 of
// the query is the ID, and the requested attributes follow from column 1.
bool ObjectContext::fetchValues(const FetchRequest& request,
                                const std::vector<std::size_t>& attributes,
                                const std::function<void(std::int64_t, ValueRow)>& row,
                                std::string* error) {
    processPendingMerges();
    auto resolved = resolveRequest(request, error);
    if (!resolved) return false;
    const auto& entity = *resolved->entity;
    for (const std::size_t attribute : attributes) {
        if (attribute < entity.attributes.size()) continue;
        if (error) *error = entity.name + " has no attribute at " + std::to_string(attribute);
        return false;
    }
    std::vector<Value> values(attributes.size());
    // Unsaved changes are overlaid only by a fetch: the objects answer then.
    if (hasPendingChangesOf(entity.kind)) {
        std::string reason;
        const auto objects = fetchResolved(*resolved, &reason);
        if (!reason.empty()) {
            if (error) *error = reason;
            return false;
        }
        for (const auto& object : objects) {
            for (std::size_t column = 0; column < attributes.size(); ++column)
                values[column] = object->valueAt(attributes[column]);
            row(object->objectID(), values);
        }
        return true;
    }
    if (!ensureConnection(error)) return false;
    try {
        std::string columns = "id";
        for (const std::size_t attribute : attributes)
            columns += ", " + quoted(entity.attributes[attribute].name);
        std::vector<const Value*> parameters;
        auto& query = statement("SELECT " + columns + " FROM " + quoted(entity.name) +
                                whereClause(*resolved, parameters) + orderByClause(*resolved));
        Query::Reset guard{query};
        bindParameters(query, parameters);
        while (query.step()) {
            for (std::size_t column = 0; column < attributes.size(); ++column) {
                values[column] = query.value(static_cast<int>(column) + 1,
                                             entity.attributeTypes[attributes[column]]);
            }
            row(query.integer(0), values);
        }
        return true;
    } catch (const std::exception& exception) {
        const std::string reason = noteFailure(exception);
        if (error) *error = reason;
        return false;
    }
}

// A linear scan over all three pending lists.
bool ObjectContext::hasPendingChangesOf(EntityKind entity) const {
    const auto ofEntity = [entity](const auto& object) { return object->entityKind() == entity; };
    return std::any_of(inserted_.begin(), inserted_.end(), ofEntity) ||
           std::any_of(updated_.begin(), updated_.end(), ofEntity) ||
           std::any_of(deleted_.begin(), deleted_.end(), ofEntity);
}

// The returned reference points into the cache. It stays valid until that cache is cleared,
// whether by a data-version change, by forgetting, or by reaching kCachedRequests entries.
const std::vector<std::shared_ptr<ManagedObject>>& ObjectContext::storedMatches(
    const ResolvedRequest& request) {
    // The stored rows that match cannot change while no other connection commits (the data
    // version says so) and this context neither saves nor drops objects of the entity (those
    // clear its cache).
    if (const std::int64_t version = connection_->dataVersion();
        version != matchCacheDataVersion_) {
        forgetStoredMatches();
        matchCacheDataVersion_ = version;
    }
    const auto& entity = *request.entity;
    const std::string cacheKey = requestKey(request);
    auto& cache = matchCache_[static_cast<std::size_t>(entity.kind)];
    if (auto cached = cache.find(cacheKey); cached != cache.end()) return cached->second;
    if (cache.size() >= kCachedRequests) cache.clear();

    std::vector<const Value*> parameters;
    const std::string sql = whereClause(request, parameters) + orderByClause(request);

    auto& map = registered_[static_cast<std::size_t>(entity.kind)];
    std::vector<std::shared_ptr<ManagedObject>> stored;
    // With an empty registry there is nothing to reuse, so the known-object lookup always answers
    // null.
    if (map.empty()) {
        // Nothing of this entity is loaded yet: read every matching row in one pass, then
        // register them all at once.
        auto& query = statement(sqlFor(entity).readAll + sql);
        Query::Reset guard{query};
        bindParameters(query, parameters);
        stored = readObjects(query, entity, [](std::int64_t) { return nullptr; });
        map.reserve(stored.size());
        for (const auto& object : stored) map.insert(object->objectID_, object);
    } else {
        // Find the matching rows by ID and version first (the indexes usually answer that
        // alone), then read only the rows this context lacks or holds an older version of.
        std::vector<std::int64_t> ids;
        std::vector<std::int64_t> toRead;
        {
            auto& query = statement("SELECT id, z_version FROM " + quoted(entity.name) + sql);
            Query::Reset guard{query};
            bindParameters(query, parameters);
            while (query.step()) {
                const std::int64_t id = query.integer(0);
                const auto* known = map.find(id);
                // A row is read again when it is unknown, or when its stored version differs and
                // the object has no unsaved update. Unsaved changes are never overwritten here.
                if (!known || (!(*known)->updated_ && query.integer(1) != (*known)->version_)) {
                    toRead.push_back(id);
                }
                ids.push_back(id);
            }
        }
        readRows(entity, toRead);
        stored.reserve(ids.size());
        for (const std::int64_t id : ids) {
            // An ID whose row was not read (for example, removed between the two queries) is left
            // out.
            if (const auto* known = map.find(id)) stored.push_back(*known);
        }
    }
    // Empty results are cached too.
    return cache[cacheKey] = std::move(stored);
}

void ObjectContext::forgetStoredMatches() {
    for (auto& cache : matchCache_) cache.clear();
}

void ObjectContext::forgetStoredMatchesOf(EntityKind entity) {
    matchCache_[static_cast<std::size_t>(entity)].clear();
}

// For example, take stored matches A and B, where B has an unsaved change that no longer matches,
// plus an inserted C that matches. The result is A and C, sorted again because C was added.
std::vector<std::shared_ptr<ManagedObject>> ObjectContext::fetchResolved(
    const ResolvedRequest& request, std::string* error) {
    const auto& entity = *request.entity;
    std::vector<std::shared_ptr<ManagedObject>> result;
    std::unordered_set<const ManagedObject*> dirtySeen;
    bool reorder = false;
    if (!ensureConnection(error)) return {};
    // A stored row joins the result unless this context has deleted it or changed it so that
    // it no longer matches.
    auto include = [&](const std::shared_ptr<ManagedObject>& object) {
        // Deleted objects can still sit in the cached matches.
        if (object->deletedInContext_) return;
        if (object->updated_) {
            dirtySeen.insert(object.get());
            if (!matches(request, *object)) return;
            reorder = true;
        }
        result.push_back(object);
    };
    try {
        const auto& stored = storedMatches(request);
        result.reserve(stored.size());
        for (const auto& object : stored) include(object);
    } catch (const std::exception& exception) {
        const std::string reason = noteFailure(exception);
        if (error) *error = reason;
        return {};
    }
    auto addPending = [&](const std::vector<std::shared_ptr<ManagedObject>>& pending) {
        for (const auto& object : pending) {
            // dirtySeen keeps updated objects that already came through the stored matches from
            // being added twice.
            if (object->entityKind() != entity.kind || object->deletedInContext_ ||
                dirtySeen.count(object.get())) {
                continue;
            }
            if (!matches(request, *object)) continue;
            result.push_back(object);
            reorder = true;
        }
    };
    // Inserted objects go first. The stable sort keeps that order among equal keys.
    addPending(inserted_);
    addPending(updated_);
    if (reorder) {
        std::stable_sort(result.begin(), result.end(), [&](const auto& left, const auto& right) {
            return sortsBefore(request, *left, *right);
        });
    }
    return result;
}

bool ObjectContext::hasChanges() const {
    return !inserted_.empty() || !updated_.empty() || !deleted_.empty();
}

std::size_t ObjectContext::registeredObjectCount() const {
    std::size_t count = 0;
    for (const auto& map : registered_) count += map.size();
    return count;
}

bool ObjectContext::writeChanges(std::string* error) {
    if (!ensureConnection(error)) return false;
    try {
        // An immediate transaction takes the write lock before any statement runs. If anything
        // throws, the uncommitted transaction is rolled back when it is destroyed, so no part of a
        // save is kept.
        SQLite::Transaction transaction(connection_->database(),
                                        SQLite::TransactionBehavior::IMMEDIATE);
        for (const auto& object : inserted_) {
            const auto& entity = object->entity();
            auto& insert = statement(sqlFor(entity).insert);
            Query::Reset guard{insert};
            // Positions 1 and 2 are the ID and version, and attribute i goes to position i + 3,
            // matching the column order in `insert`.
            insert.bind(1, object->objectID_);
            insert.bind(2, object->version_);
            for (std::size_t index = 0; index < entity.attributes.size(); ++index) {
                insert.bind(static_cast<int>(index) + 3, entity.attributes[index].type,
                            object->values(), index);
            }
            insert.run();
        }
        for (const auto& object : updated_) {
            const auto& entity = object->entity();
            auto& update = statement(updateSql(entity, object->changedMask_));
            Query::Reset guard{update};
            int parameter = 1;
            // The row gets the next version, but the object's own version_ only moves after the
            // commit, in save. A failed write leaves it unchanged.
            update.bind(parameter++, object->version_ + 1);
            for (std::size_t index = 0; index < entity.attributes.size(); ++index) {
                if (!(object->changedMask_ & (std::uint64_t{1} << index))) continue;
                update.bind(parameter++, entity.attributes[index].type, object->values(), index);
            }
            update.bind(parameter, object->objectID_);
            update.run();
        }
        for (const auto& object : deleted_) {
            auto& remove = statement(sqlFor(object->entity()).remove);
            Query::Reset guard{remove};
            remove.bind(1, object->objectID_);
            remove.run();
        }
        // Write errors other than damage codes are not reported to the store, so a later save can
        // try again.
        transaction.commit();
        return true;
    } catch (const std::exception& exception) {
        // A full disk or a lock held elsewhere may pass; damage stays.
        if (isDamageCode(storeErrorCode(exception))) noteFailure(exception);
        if (error) *error = std::string("cannot save to the object store: ") + exception.what();
        return false;
    }
}

bool ObjectContext::save(std::string* error) {
    processPendingMerges();
    if (!hasChanges()) return true;
    const bool canNotify = platform::Environment::isInstalled() && platform::env().notifications;
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        if (canNotify)
            platform::env().notifications->post(kObjectContextSaveFailedNotification, reason);
        return false;
    };
    if (const std::string problem = store_->writeProblem(); !problem.empty()) return fail(problem);
    if (canNotify) platform::env().notifications->post(kObjectContextWillSaveNotification, this);
    // This connection's own commits leave the data version as it was: the matches of every
    // kind of record the save writes are read again, those of the others still hold.
    for (const auto* list : {&inserted_, &updated_, &deleted_}) {
        for (const auto& object : *list) forgetStoredMatchesOf(object->entityKind());
    }
    if (std::string reason; !writeChanges(&reason)) return fail(reason);

    auto info = std::make_shared<ContextDidSaveInfo>();
    info->context = this;
    // Inserted objects keep their version. Updated ones advance by one and send a copy of their
    // values with the change mask, which other contexts merge. Deleted ones are told, unregistered
    // and detached.
    for (const auto& object : inserted_) {
        info->inserted.push_back(
            {object->entityKind(), object->objectID_, object->version_, 0, {}});
        object->inserted_ = false;
        object->changedMask_ = 0;
    }
    for (const auto& object : updated_) {
        ++object->version_;
        info->updated.push_back({object->entityKind(), object->objectID_, object->version_,
                                 object->changedMask_, object->copyOfValues()});
        object->updated_ = false;
        object->changedMask_ = 0;
    }
    for (const auto& object : deleted_) {
        info->deleted.push_back({object->entityKind(), object->objectID_, object->version_, 0, {}});
        object->didSaveDeletion();
        registered_[static_cast<std::size_t>(object->entityKind())].erase(object->objectID_);
        detach(*object);
    }
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    // Other contexts receive this record through mergeChangesFromContextDidSave.
    if (canNotify) {
        platform::env().notifications->post(
            kObjectContextDidSaveNotification,
            std::shared_ptr<const ContextDidSaveInfo>(std::move(info)));
    }
    return true;
}

// No error is set when no row has the name. A NULL value comes back as an empty string.
std::optional<std::string> ObjectContext::storeMark(const std::string& name, std::string* error) {
    processPendingMerges();
    if (!ensureConnection(error)) return std::nullopt;
    try {
        auto& query =
            statement(std::string("SELECT value FROM ") + kStoreMarksTable + " WHERE name = ?");
        // Bound in place: the statement reads the text when it runs.
        const Value key(name);
        Query::Reset guard{query};
        query.bind(1, AttributeType::String, key);
        if (!query.step()) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(query.value(0)));
        return std::string(text ? text : "");
    } catch (const std::exception& exception) {
        const std::string reason = noteFailure(exception);
        if (error) *error = reason;
        return std::nullopt;
    }
}

bool ObjectContext::setStoreMark(const std::string& name, const std::string& value,
                                 std::string* error) {
    processPendingMerges();
    if (const std::string problem = store_->writeProblem(); !problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    if (!ensureConnection(error)) return false;
    try {
        // INSERT OR REPLACE overwrites an existing mark of the same name.
        auto& query = statement(std::string("INSERT OR REPLACE INTO ") + kStoreMarksTable +
                                " (name, value) VALUES (?, ?)");
        const Value key(name);
        const Value text(value);
        Query::Reset guard{query};
        query.bind(1, AttributeType::String, key);
        query.bind(2, AttributeType::String, text);
        query.run();
        return true;
    } catch (const std::exception& exception) {
        if (error) *error = std::string("cannot save to the object store: ") + exception.what();
        return false;
    }
}

void ObjectContext::rollback() {
    processPendingMerges();
    forgetStoredMatches();
    // Iterates over a copy because forget removes entries from inserted_.
    for (const auto& object : std::vector<std::shared_ptr<ManagedObject>>(inserted_))
        forget(object);
    for (auto* list : {&updated_, &deleted_}) {
        for (const auto& object : *list) {
            object->updated_ = false;
            object->deletedInContext_ = false;
            // Flags are cleared first, so that the reread treats the object as clean. An object
            // whose row is gone, or cannot be read, is unregistered and detached.
            if (!refreshFromStore(object)) {
                registered_[static_cast<std::size_t>(object->entityKind())].erase(
                    object->objectID_);
                detach(*object);
            }
        }
        list->clear();
    }
}

// Detaches everything without writing. Queued merges are dropped under the mutex, because other
// threads may be adding to them.
void ObjectContext::reset() {
    forgetStoredMatches();
    for (auto& map : registered_) {
        map.forEach([this](const auto& object) { detach(*object); });
        map.clear();
    }
    for (auto& object : deleted_) detach(*object);
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
    std::lock_guard lock(mergesMutex_);
    pendingMerges_.clear();
    mergesWaiting_ = false;
}

void ObjectContext::mergeChangesFromContextDidSave(std::shared_ptr<const ContextDidSaveInfo> info) {
    // Ignores null records and this context's own saves.
    if (!info || info->context == this) return;
    {
        std::lock_guard lock(mergesMutex_);
        pendingMerges_.push_back(std::move(info));
        mergesWaiting_.store(true, std::memory_order_release);
    }
    // On another thread, the record waits for the owner thread's next operation that processes
    // pending merges.
    if (std::this_thread::get_id() == ownerThread_) processPendingMerges();
}

void ObjectContext::applyPendingMerges() {
    std::vector<std::shared_ptr<const ContextDidSaveInfo>> merges;
    {
        std::lock_guard lock(mergesMutex_);
        // Swapping under the lock lets the merges run without holding it, so senders are never
        // blocked by the work.
        merges.swap(pendingMerges_);
        mergesWaiting_.store(false, std::memory_order_release);
    }
    for (const auto& info : merges) applyMerge(*info);
}

// Only registered objects take part. An object is not registered unless it was already read.
// Records inserted elsewhere appear at the next fetch, because the data version has moved.
void ObjectContext::applyMerge(const ContextDidSaveInfo& info) {
    forgetStoredMatches();
    for (const auto& saved : info.updated) {
        const auto* known =
            registered_[static_cast<std::size_t>(saved.entity)].find(saved.objectID);
        if (!known) continue;
        ManagedObject& object = **known;
        if (object.deletedInContext_) continue;
        const std::size_t count = object.entity().attributeTypes.size();
        for (std::size_t index = 0; index < saved.values.size() && index < count; ++index) {
            const std::uint64_t bit = std::uint64_t{1} << index;
            // Local changes win. If the other context changed a and b (mask 0b011) and this object
            // has an unsaved change to b, only a is taken.
            if ((saved.changedMask & bit) && !(object.changedMask_ & bit))
                object.storeValueAt(index, saved.values[index]);
        }
        // An object with its own unsaved update keeps its older version, so the next storedMatches
        // still skips rereading it.
        if (!object.updated_) object.version_ = saved.version;
    }
    for (const auto& saved : info.deleted) {
        const auto* known =
            registered_[static_cast<std::size_t>(saved.entity)].find(saved.objectID);
        if (!known) continue;
        auto object = *known;
        // Forgetting drops the object from every list and the registry. The deleted mark is then
        // set again on the detached object, so holders of it see it as deleted.
        forget(object);
        object->deletedInContext_ = true;
    }
}

}  // namespace data
