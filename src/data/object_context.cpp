#include "data/object_context.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <unordered_set>

#include "data/object_store.h"
#include "data/store_schema.h"
#include "platform/environment.h"

namespace data {

namespace {

// Keeps cached statements reusable whatever path leaves the block.
struct StatementReset {
    SQLite::Statement& statement;
    ~StatementReset() {
        statement.tryReset();
        statement.clearBindings();
    }
};

Value columnValue(AttributeType type, const SQLite::Column& column) {
    if (column.isNull()) return {};
    switch (type) {
        case AttributeType::Integer:
        case AttributeType::Boolean:
        case AttributeType::ToOne:
            return Value(column.getInt64());
        case AttributeType::Double:
        case AttributeType::Date:
            return Value(column.getDouble());
        case AttributeType::String:
            return Value(column.getString());
        case AttributeType::Bytes:
            return Value(
                std::string(static_cast<const char*>(column.getBlob()), column.getBytes()));
    }
    return {};
}

void bindValue(SQLite::Statement& statement, int index, AttributeType type, const Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        statement.bind(index, static_cast<std::int64_t>(*integer));
    } else if (const auto* real = std::get_if<double>(&value)) {
        statement.bind(index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        if (type == AttributeType::Bytes) {
            statement.bindNoCopy(index, text->data(), static_cast<int>(text->size()));
        } else {
            statement.bindNoCopy(index, *text);
        }
    } else {
        statement.bind(index);
    }
}

std::string columnList(const EntityDescription& entity) {
    std::string columns = "id, z_version";
    for (const auto& attribute : entity.attributes) columns += ", " + quoted(attribute.name);
    return columns;
}

void removeFrom(std::vector<std::shared_ptr<ManagedObject>>& list, const ManagedObject* object) {
    std::erase_if(list, [object](const auto& entry) { return entry.get() == object; });
}

}  // namespace

ObjectContext::ObjectContext(std::shared_ptr<ObjectStore> store)
    : store_(std::move(store)),
      ownerThread_(std::this_thread::get_id()),
      registered_(kEntityCount) {}

ObjectContext::~ObjectContext() {
    for (auto& map : registered_) {
        for (auto& [id, object] : map) detach(*object);
    }
    for (auto& object : deleted_) detach(*object);
}

void ObjectContext::detach(ManagedObject& object) {
    object.context_ = nullptr;
    object.inserted_ = false;
    object.updated_ = false;
}

bool ObjectContext::ensureConnection(std::string* error) {
    if (database_) return true;
    if (!store_->isOpen()) {
        if (error) *error = store_->openError();
        return false;
    }
    try {
        database_ =
            std::make_unique<SQLite::Database>(store_->file().string(), SQLite::OPEN_READWRITE);
        configureConnection(*database_);
        return true;
    } catch (const std::exception& exception) {
        if (error) *error = std::string("cannot connect to the object store: ") + exception.what();
        return false;
    }
}

SQLite::Statement& ObjectContext::statement(const std::string& sql) {
    auto& cached = statements_[sql];
    if (!cached) cached = std::make_unique<SQLite::Statement>(*database_, sql);
    return *cached;
}

std::shared_ptr<ManagedObject> ObjectContext::insertNewObject(EntityKind entity) {
    processPendingMerges();
    auto object = ObjectModel::shared().entity(entity).make();
    object->objectID_ = store_->allocateObjectID(entity);
    object->context_ = this;
    object->inserted_ = true;
    registered_[static_cast<std::size_t>(entity)][object->objectID_] = object;
    inserted_.push_back(object);
    return object;
}

void ObjectContext::objectDidChange(ManagedObject& object) {
    if (object.inserted_ || object.updated_ || object.deletedInContext_) return;
    object.updated_ = true;
    updated_.push_back(object.shared_from_this());
}

void ObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object) {
    processPendingMerges();
    if (!object || object->context_ != this || object->deletedInContext_) return;
    deleteRecursively(object);
}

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
    if (object->updated_) removeFrom(updated_, object.get());
    object->updated_ = false;
    deleted_.push_back(object);
}

void ObjectContext::forget(const std::shared_ptr<ManagedObject>& object) {
    registered_[static_cast<std::size_t>(object->entityKind())].erase(object->objectID_);
    if (object->inserted_) removeFrom(inserted_, object.get());
    if (object->updated_) removeFrom(updated_, object.get());
    if (object->deletedInContext_) removeFrom(deleted_, object.get());
    detach(*object);
}

void ObjectContext::readRow(ManagedObject& object, SQLite::Statement& row) {
    const auto& attributes = object.entity().attributes;
    object.version_ = row.getColumn(1).getInt64();
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        object.values_[index] = columnValue(attributes[index].type, row.getColumn(static_cast<int>(index) + 2));
    }
    object.changedMask_ = 0;
}

std::shared_ptr<ManagedObject> ObjectContext::registerRow(const EntityDescription& entity, SQLite::Statement& row) {
    auto object = entity.make();
    object->objectID_ = row.getColumn(0).getInt64();
    readRow(*object, row);
    object->context_ = this;
    registered_[static_cast<std::size_t>(entity.kind)][object->objectID_] = object;
    return object;
}

std::shared_ptr<ManagedObject> ObjectContext::objectWithID(EntityKind entity, std::int64_t objectID) {
    processPendingMerges();
    auto& map = registered_[static_cast<std::size_t>(entity)];
    if (auto found = map.find(objectID); found != map.end()) {
        return found->second->deletedInContext_ ? nullptr : found->second;
    }
    auto object = ObjectModel::shared().entity(entity).make();
    object->objectID_ = objectID;
    if (!refreshFromStore(*object)) return nullptr;
    object->context_ = this;
    map[objectID] = object;
    return object;
}

bool ObjectContext::refreshFromStore(ManagedObject& object) {
    if (!ensureConnection(nullptr)) return false;
    const auto& description = object.entity();
    try {
        auto& query = statement("SELECT " + columnList(description) + " FROM " + quoted(description.name) +
                                " WHERE id = ?");
        StatementReset guard{query};
        query.bind(1, static_cast<std::int64_t>(object.objectID_));
        if (!query.executeStep()) return false;
        readRow(object, query);
        return true;
    } catch (const std::exception&) {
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

std::size_t ObjectContext::countForFetchRequest(const FetchRequest& request, std::string* error) {
    return executeFetchRequest(request, error).size();
}

std::vector<std::shared_ptr<ManagedObject>> ObjectContext::fetchResolved(
    const ResolvedRequest& request, std::string* error) {
    const auto& entity = *request.entity;
    auto& map = registered_[static_cast<std::size_t>(entity.kind)];
    std::vector<std::shared_ptr<ManagedObject>> result;
    std::unordered_set<const ManagedObject*> dirtySeen;
    bool reorder = false;
    if (!ensureConnection(error)) return {};
    try {
        std::vector<const Value*> parameters;
        const std::string where = whereClause(request, parameters);
        auto& query = statement("SELECT " + columnList(entity) + " FROM " + quoted(entity.name) +
                                where + orderByClause(request));
        StatementReset guard{query};
        for (std::size_t index = 0; index < parameters.size(); ++index) {
            bindValue(query, static_cast<int>(index) + 1, AttributeType::String,
                      *parameters[index]);
        }
        while (query.executeStep()) {
            const std::int64_t id = query.getColumn(0).getInt64();
            auto found = map.find(id);
            if (found == map.end()) {
                result.push_back(registerRow(entity, query));
                continue;
            }
            auto& object = found->second;
            if (object->deletedInContext_) continue;
            if (object->updated_) {
                // Its own unsaved values decide, not the stored ones.
                dirtySeen.insert(object.get());
                if (!matches(request, *object)) continue;
                reorder = true;
            } else if (query.getColumn(1).getInt64() != object->version_) {
                // Another connection changed the record since this object was read.
                readRow(*object, query);
            }
            result.push_back(object);
        }
    } catch (const std::exception& exception) {
        if (error) *error = exception.what();
        return {};
    }
    auto addPending = [&](const std::vector<std::shared_ptr<ManagedObject>>& pending) {
        for (const auto& object : pending) {
            if (object->entityKind() != entity.kind || object->deletedInContext_ ||
                dirtySeen.count(object.get())) {
                continue;
            }
            if (!matches(request, *object)) continue;
            result.push_back(object);
            reorder = true;
        }
    };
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
        SQLite::Transaction transaction(*database_, SQLite::TransactionBehavior::IMMEDIATE);
        for (const auto& object : inserted_) {
            const auto& entity = object->entity();
            std::string sql =
                "INSERT INTO " + quoted(entity.name) + " (" + columnList(entity) + ") VALUES (?, ?";
            for (std::size_t index = 0; index < entity.attributes.size(); ++index) sql += ", ?";
            auto& insert = statement(sql + ")");
            StatementReset guard{insert};
            insert.bind(1, static_cast<std::int64_t>(object->objectID_));
            insert.bind(2, static_cast<std::int64_t>(object->version_));
            for (std::size_t index = 0; index < entity.attributes.size(); ++index) {
                bindValue(insert, static_cast<int>(index) + 3, entity.attributes[index].type,
                          object->values_[index]);
            }
            insert.exec();
        }
        for (const auto& object : updated_) {
            const auto& entity = object->entity();
            std::string sql = "UPDATE " + quoted(entity.name) + " SET z_version = ?";
            for (const auto& attribute : entity.attributes)
                sql += ", " + quoted(attribute.name) + " = ?";
            auto& update = statement(sql + " WHERE id = ?");
            StatementReset guard{update};
            update.bind(1, static_cast<std::int64_t>(object->version_ + 1));
            const int count = static_cast<int>(entity.attributes.size());
            for (int index = 0; index < count; ++index) {
                bindValue(update, index + 2, entity.attributes[index].type, object->values_[index]);
            }
            update.bind(count + 2, static_cast<std::int64_t>(object->objectID_));
            update.exec();
        }
        for (const auto& object : deleted_) {
            auto& remove =
                statement("DELETE FROM " + quoted(object->entityName()) + " WHERE id = ?");
            StatementReset guard{remove};
            remove.bind(1, static_cast<std::int64_t>(object->objectID_));
            remove.exec();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& exception) {
        if (error) *error = std::string("cannot save to the object store: ") + exception.what();
        return false;
    }
}

bool ObjectContext::save(std::string* error) {
    processPendingMerges();
    if (!hasChanges()) return true;
    if (!store_->isOpen()) {
        if (error) *error = store_->openError();
        return false;
    }
    const bool canNotify = platform::Environment::isInstalled() && platform::env().notifications;
    if (canNotify) platform::env().notifications->post(kObjectContextWillSaveNotification, this);
    if (!writeChanges(error)) return false;

    auto info = std::make_shared<ContextDidSaveInfo>();
    info->context = this;
    for (const auto& object : inserted_) {
        info->inserted.push_back(
            {object->entityKind(), object->objectID_, object->version_, 0, {}});
        object->inserted_ = false;
        object->changedMask_ = 0;
    }
    for (const auto& object : updated_) {
        ++object->version_;
        info->updated.push_back({object->entityKind(), object->objectID_, object->version_,
                                 object->changedMask_, object->values_});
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
    if (canNotify) {
        platform::env().notifications->post(
            kObjectContextDidSaveNotification,
            std::shared_ptr<const ContextDidSaveInfo>(std::move(info)));
    }
    return true;
}

void ObjectContext::rollback() {
    processPendingMerges();
    for (const auto& object : std::vector<std::shared_ptr<ManagedObject>>(inserted_)) forget(object);
    for (auto* list : {&updated_, &deleted_}) {
        for (const auto& object : *list) {
            object->updated_ = false;
            object->deletedInContext_ = false;
            if (!refreshFromStore(*object)) {
                registered_[static_cast<std::size_t>(object->entityKind())].erase(object->objectID_);
                detach(*object);
            }
        }
        list->clear();
    }
}

void ObjectContext::reset() {
    for (auto& map : registered_) {
        for (auto& [id, object] : map) detach(*object);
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
    if (!info || info->context == this) return;
    {
        std::lock_guard lock(mergesMutex_);
        pendingMerges_.push_back(std::move(info));
        mergesWaiting_.store(true, std::memory_order_release);
    }
    if (std::this_thread::get_id() == ownerThread_) processPendingMerges();
}

void ObjectContext::applyPendingMerges() {
    std::vector<std::shared_ptr<const ContextDidSaveInfo>> merges;
    {
        std::lock_guard lock(mergesMutex_);
        merges.swap(pendingMerges_);
        mergesWaiting_.store(false, std::memory_order_release);
    }
    for (const auto& info : merges) applyMerge(*info);
}

void ObjectContext::applyMerge(const ContextDidSaveInfo& info) {
    for (const auto& saved : info.updated) {
        auto& map = registered_[static_cast<std::size_t>(saved.entity)];
        auto found = map.find(saved.objectID);
        if (found == map.end()) continue;
        ManagedObject& object = *found->second;
        if (object.deletedInContext_) continue;
        for (std::size_t index = 0; index < saved.values.size() && index < object.values_.size();
             ++index) {
            const std::uint64_t bit = std::uint64_t{1} << index;
            if ((saved.changedMask & bit) && !(object.changedMask_ & bit))
                object.values_[index] = saved.values[index];
        }
        if (!object.updated_) object.version_ = saved.version;
    }
    for (const auto& saved : info.deleted) {
        auto& map = registered_[static_cast<std::size_t>(saved.entity)];
        auto found = map.find(saved.objectID);
        if (found == map.end()) continue;
        auto object = found->second;
        forget(object);
        object->deletedInContext_ = true;
    }
}

}  // namespace data
