#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/object_model.h"
#include "data/record_values.h"
#include "data/store_value.h"
#include "platform/date.h"

namespace data {

class ObjectContext;
class StoreConnection;

// A stored record as its context sees it. Objects are created and owned by one context
// (`ObjectContext::insertNewObject`, fetches) and used only on that context's thread. Each has a
// permanent identifier (`objectID()`, the same in every context) from the moment it is inserted.
//
// Attribute setters record the change in the context, which writes it at the next save. A
// to-one setter sets the one stored end of a relationship; the to-many end is read from the
// context (pending changes included), so both ends always agree. When the context goes away
// or the record is deleted and saved, the object is detached: it keeps its last values and
// relationships read as empty.
class ManagedObject {
  public:
    explicit ManagedObject(EntityKind kind);
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const;
    EntityKind entityKind() const { return kind_; }
    const std::string& entityName() const { return entity().name; }
    std::int64_t objectID() const { return objectID_; }
    ObjectContext* managedObjectContext() const { return context_; }

    bool isInserted() const { return inserted_; }
    bool isUpdated() const { return updated_; }
    bool isDeleted() const { return deletedInContext_; }
    bool hasChanges() const { return inserted_ || updated_ || deletedInContext_; }

    std::string uuid() const;
    void setUuid(const std::string& uuid);
    std::optional<platform::Date> createdTime() const;
    void setCreatedTime(std::optional<platform::Date> date);
    std::optional<platform::Date> lastUpdatedTime() const;
    void setLastUpdatedTime(std::optional<platform::Date> date);
    bool deleted() const;
    void setDeleted(bool deleted);

    // Generic access by attribute position (see ObjectModel); to-one values are object IDs.
    // A value set comes back in the kind its attribute stores (see normalizedValue).
    Value valueAt(std::size_t attribute) const;
    void setValueAt(std::size_t attribute, Value value);

    // The JSON form (written in data/entity_json.cpp): the full form, or the short one of
    // identity, time stamps, entity type code and soft-delete flag. Absent attributes and
    // owners appear as `nilSaveObject` markers, which the writer (data/json_writer.h) drops.
    // Nothing for an entity that has no JSON form.
    std::optional<nlohmann::json> proxyForJson() const;
    std::optional<nlohmann::json> entityProxyForJson() const;
    // Copies the attributes of a full form onto this record (owners are not read; a missing
    // member makes its attribute absent). A member of the wrong kind changes nothing and
    // returns false with the reason in `error`.
    bool updateWithDictionary(const nlohmann::json& dictionary, std::string* error = nullptr);
    static nlohmann::json nilSaveObject(const std::optional<nlohmann::json>& value);

  protected:
    // Called once a save has removed the record from the store.
    virtual void didSaveDeletion() {}

    std::optional<std::string> stringAt(std::size_t attribute) const;
    void setStringAt(std::size_t attribute, const std::optional<std::string>& value);
    std::int64_t integerAt(std::size_t attribute) const;
    std::optional<std::int64_t> optionalIntegerAt(std::size_t attribute) const;
    double doubleAt(std::size_t attribute) const;
    std::optional<double> optionalDoubleAt(std::size_t attribute) const;
    bool boolAt(std::size_t attribute) const;
    std::optional<platform::Date> dateAt(std::size_t attribute) const;
    void setDateAt(std::size_t attribute, std::optional<platform::Date> date);
    void setOptionalIntegerAt(std::size_t attribute, std::optional<std::int64_t> value);
    void setOptionalDoubleAt(std::size_t attribute, std::optional<double> value);

    std::shared_ptr<ManagedObject> objectAt(std::size_t attribute) const;
    void setObjectAt(std::size_t attribute, const std::shared_ptr<ManagedObject>& object);

    template <class T>
    std::shared_ptr<T> toOne(std::size_t attribute) const {
        return std::static_pointer_cast<T>(objectAt(attribute));
    }
    // The records of `source` whose to-one attribute `foreignKey` names this object, oldest first.
    std::vector<std::shared_ptr<ManagedObject>> relatedObjects(EntityKind source,
                                                               std::size_t foreignKey) const;
    template <class T>
    std::vector<std::shared_ptr<T>> toMany(std::size_t foreignKey) const {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : relatedObjects(T::kEntity, foreignKey)) {
            result.push_back(std::static_pointer_cast<T>(std::move(object)));
        }
        return result;
    }
    template <class T>
    std::shared_ptr<T> inverseToOne(std::size_t foreignKey) const {
        auto related = relatedObjects(T::kEntity, foreignKey);
        return related.empty() ? nullptr : std::static_pointer_cast<T>(related.front());
    }
    // Makes `members` exactly the records pointing here through `foreignKey`: others lose the link.
    void replaceRelated(EntityKind source, std::size_t foreignKey,
                        const std::vector<std::shared_ptr<ManagedObject>>& members);
    // For one-to-one relationships stored on the other side.
    void replaceInverseToOne(EntityKind source, std::size_t foreignKey,
                             const std::shared_ptr<ManagedObject>& member);
    void unlinkRelated(const std::shared_ptr<ManagedObject>& member, std::size_t foreignKey);
    void linkRelated(const std::shared_ptr<ManagedObject>& member, std::size_t foreignKey);

  private:
    friend class ObjectContext;
    friend class StoreConnection;

    ObjectContext* context_ = nullptr;
    std::int64_t objectID_ = 0;
    std::int64_t version_ = 0;
    std::uint64_t changedMask_ = 0;
    // The attribute values in attribute order, in slots of the object's own or shared with the
    // objects read together with it (see ValueArena). An object made outside a context takes
    // the defaults at its first use.
    mutable RecordValues values_;
    EntityKind kind_;
    bool inserted_ = false;
    bool updated_ = false;
    bool deletedInContext_ = false;

    // Takes `slots` (all absent) as the object's values, and the defaults when none are given.
    void bindValues(std::shared_ptr<PackedValue[]> slots = nullptr) const;
    const RecordValues& values() const;
    AttributeType typeAt(std::size_t attribute) const { return entity().attributeTypes[attribute]; }
    std::vector<Value> copyOfValues() const;
    // Replaces one value without recording a change (stored or merged values).
    void storeValueAt(std::size_t attribute, const Value& value);
};

}  // namespace data
