#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "data/identity_map.h"
#include "data/managed_object.h"
#include "data/predicate.h"
#include "data/store_connection.h"
#include "data/value_row.h"

namespace data {

class ObjectStore;

// Posted on the saving thread before a save writes anything; object: the `ObjectContext*`.
// Observers may still change records; the changes are part of the save.
inline constexpr const char* kObjectContextWillSaveNotification = "ObjectContextWillSave";
// Posted on the saving thread after a save has committed; object: the
// `std::shared_ptr<const ContextDidSaveInfo>` describing it (plain values, safe on any thread).
inline constexpr const char* kObjectContextDidSaveNotification = "ObjectContextDidSave";
// Posted on the saving thread when a save with changes fails; object: the reason
// (`std::string`). The changes stay pending, so the next save tries them again, and the next
// did-save says they have reached the file.
inline constexpr const char* kObjectContextSaveFailedNotification = "ObjectContextSaveFailed";

struct SavedObject {
    EntityKind entity;
    std::int64_t objectID;
    std::int64_t version;
    std::uint64_t changedMask;  // updated records: which attributes changed
    std::vector<Value> values;  // updated records: every attribute after the save
};

struct ContextDidSaveInfo {
    const ObjectContext* context;
    std::vector<SavedObject> inserted;
    std::vector<SavedObject> updated;
    std::vector<SavedObject> deleted;
};

// One thread's view of the store, with its own SQLite connection. It keeps one object per
// stored record it has met (the identity map) for as long as it lives or until `reset()`,
// tracks inserted, updated and deleted objects, and writes them all in one transaction on
// `save()`. Fetches return the stored records that match, overlaid with the pending changes.
//
// Use it only on the thread that created it. The one exception is
// `mergeChangesFromContextDidSave`, which any thread may call: the changes are queued and the
// owning thread takes them in at its next use of the context or of one of its objects.
//
// Failures (closed store, SQL errors) give empty results and the reason in `error`; a failed
// save rolls back and keeps every pending change for the next one. Reads and writes the file
// itself fails are also reported to the store (ObjectStore::noteFailure), so that a partial
// result cannot pass for a whole one.
class ObjectContext : public std::enable_shared_from_this<ObjectContext> {
  public:
    explicit ObjectContext(std::shared_ptr<ObjectStore> store);
    ~ObjectContext();
    ObjectContext(const ObjectContext&) = delete;
    ObjectContext& operator=(const ObjectContext&) = delete;

    const std::shared_ptr<ObjectStore>& store() const { return store_; }
    std::thread::id ownerThread() const { return ownerThread_; }

    std::shared_ptr<ManagedObject> insertNewObject(EntityKind entity);
    template <class T>
    std::shared_ptr<T> insertNewObject() {
        return std::static_pointer_cast<T>(insertNewObject(T::kEntity));
    }
    // Marks the object for deletion and applies the delete rules at once: records that belong
    // to it are deleted too, records that merely point at it lose the link.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    std::vector<std::shared_ptr<ManagedObject>> executeFetchRequest(const FetchRequest& request,
                                                                    std::string* error = nullptr);
    template <class T>
    std::vector<std::shared_ptr<T>> fetch(const Predicate& predicate = {},
                                          std::vector<SortDescriptor> sort = {},
                                          std::string* error = nullptr) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : executeFetchRequest({T::kEntity, predicate, std::move(sort)}, error)) {
            result.push_back(std::static_pointer_cast<T>(std::move(object)));
        }
        return result;
    }
    std::size_t countForFetchRequest(const FetchRequest& request, std::string* error = nullptr);
    // Hands `row` the ID and the values of `attributes` (positions, see ObjectModel) of each
    // record the request would fetch, in the same order: the same answer as reading them off
    // the fetched objects, but while this context holds no unsaved change of the entity the
    // rows are read straight from the store and no object is made. False (the reason in
    // `error`) when the fetch fails, or for a position the entity lacks; rows handed over before
    // a failure stand.
    bool fetchValues(const FetchRequest& request, const std::vector<std::size_t>& attributes,
                     const std::function<void(std::int64_t objectID, ValueRow values)>& row,
                     std::string* error = nullptr);

    // The object for a record ID: the registered one, else read from the store; nothing when
    // there is no such record or it is deleted in this context.
    std::shared_ptr<ManagedObject> objectWithID(EntityKind entity, std::int64_t objectID);

    bool hasChanges() const;
    bool save(std::string* error = nullptr);

    // Small facts about the store kept in the file itself (see kStoreMarksTable), written at
    // once, outside any pending changes. Nothing when the mark is absent or cannot be read, and
    // then `error` says why.
    std::optional<std::string> storeMark(const std::string& name, std::string* error = nullptr);
    bool setStoreMark(const std::string& name, const std::string& value,
                      std::string* error = nullptr);
    // Discards every unsaved change: inserted objects are detached, changed and deleted ones
    // take their stored values again. Registered objects stay usable.
    void rollback();
    // Drops every unsaved change and forgets every registered object (they become detached).
    void reset();

    const std::vector<std::shared_ptr<ManagedObject>>& insertedObjects() const { return inserted_; }
    const std::vector<std::shared_ptr<ManagedObject>>& updatedObjects() const { return updated_; }
    const std::vector<std::shared_ptr<ManagedObject>>& deletedObjects() const { return deleted_; }
    std::size_t registeredObjectCount() const;

    // Any thread. Applies another context's saved changes to the objects registered here:
    // attributes this context has not changed itself take the saved values; records deleted
    // there are dropped here.
    void mergeChangesFromContextDidSave(std::shared_ptr<const ContextDidSaveInfo> info);
    // Takes in merges queued by other threads. Called by every operation; cheap when none wait.
    void processPendingMerges() {
        if (mergesWaiting_.load(std::memory_order_acquire)) applyPendingMerges();
    }

  private:
    friend class ManagedObject;

    void objectDidChange(ManagedObject& object);
    void applyPendingMerges();
    void applyMerge(const ContextDidSaveInfo& info);
    void detach(ManagedObject& object);
    void forget(const std::shared_ptr<ManagedObject>& object);
    void deleteRecursively(const std::shared_ptr<ManagedObject>& object);
    // Registers (or refreshes) the rows with these IDs.
    void readRows(const EntityDescription& entity, const std::vector<std::int64_t>& ids);
    static void bindParameters(Query& statement, const std::vector<const Value*>& parameters);
    // A new object of this context for the record `objectID`, not registered, holding `slots`
    // (all absent; the entity's defaults when none are given).
    std::shared_ptr<ManagedObject> newObject(const EntityDescription& entity, std::int64_t objectID,
                                             std::shared_ptr<PackedValue[]> slots = nullptr);
    // Reads records (see StoreConnection::readObjects); rows of records not known become new
    // objects of this context, not registered.
    std::vector<std::shared_ptr<ManagedObject>> readObjects(
        Query& query, const EntityDescription& entity,
        const StoreConnection::KnownObject& knownObject);
    // The stored records that match the request, in its order, before this context's pending
    // changes are overlaid; answered from the cache when the store has not changed since.
    // Throws on SQL errors.
    const std::vector<std::shared_ptr<ManagedObject>>& storedMatches(
        const ResolvedRequest& request);
    void forgetStoredMatches();
    void forgetStoredMatchesOf(EntityKind entity);
    // Whether an inserted, updated or deleted object of the entity waits for the next save.
    bool hasPendingChangesOf(EntityKind entity) const;
    std::vector<std::shared_ptr<ManagedObject>> fetchResolved(const ResolvedRequest& request,
                                                              std::string* error);
    bool writeChanges(std::string* error);
    // Reads the object's stored values again; false when the record is not (or no longer) stored.
    bool refreshFromStore(const std::shared_ptr<ManagedObject>& object);
    Query& statement(const std::string& sql);
    bool ensureConnection(std::string* error);
    // Hands a failed statement's reason to the store and returns it.
    std::string noteFailure(const std::exception& exception);

    std::shared_ptr<ObjectStore> store_;
    std::thread::id ownerThread_;
    std::unique_ptr<StoreConnection> connection_;
    std::vector<IdentityMap> registered_;  // by entity kind
    std::vector<std::shared_ptr<ManagedObject>> inserted_;
    std::vector<std::shared_ptr<ManagedObject>> updated_;
    std::vector<std::shared_ptr<ManagedObject>> deleted_;
    // Stored matches of recent fetches by entity kind, valid for one data version of the store.
    static constexpr std::size_t kCachedRequests = 16;
    using MatchCache = std::unordered_map<std::string, std::vector<std::shared_ptr<ManagedObject>>>;
    std::vector<MatchCache> matchCache_;
    std::int64_t matchCacheDataVersion_ = -1;

    std::mutex mergesMutex_;
    std::vector<std::shared_ptr<const ContextDidSaveInfo>> pendingMerges_;
    std::atomic<bool> mergesWaiting_ = false;
};

}  // namespace data
