#include "data/object_store.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "data/object_context.h"
#include "data/predicate.h"
#include "data/store_schema.h"
#include "platform/log.h"

namespace data {

std::shared_ptr<ObjectStore> ObjectStore::open(const std::filesystem::path& file) {
    std::shared_ptr<ObjectStore> store(new ObjectStore(file));
    for (auto& next : store->nextID_) next = 1;
    std::string error;
    if (file.empty() || file.parent_path().empty() ||
        !std::filesystem::is_directory(file.parent_path())) {
        error = "there is no data directory for the store";
    } else {
        try {
            // An existing file is only ever opened, never created afresh, so a file that
            // cannot be read stays as it is for the user to rescue.
            const bool exists = std::filesystem::exists(file);
            SQLite::Database database(
                file.string(),
                exists ? SQLite::OPEN_READWRITE : SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            configureConnection(database);
            if (prepareSchema(database, &error)) {
                for (const auto& entity : ObjectModel::shared().entities()) {
                    const auto last = database.execAndGet("SELECT IFNULL(MAX(id), 0) FROM " +
                                                          quoted(entity.name));
                    store->nextID_[static_cast<std::size_t>(entity.kind)] = last.getInt64() + 1;
                }
            }
        } catch (const std::exception& exception) {
            error = exception.what();
        }
    }
    if (!error.empty()) {
        store->openError_ = "cannot open the object store " + file.string() + ": " + error;
        platform::log(store->openError_);
    }
    return store;
}

std::int64_t ObjectStore::allocateObjectID(EntityKind entity) {
    return nextID_[static_cast<std::size_t>(entity)].fetch_add(1);
}

void ObjectStore::registerContext(const std::shared_ptr<ObjectContext>& context) {
    std::lock_guard lock(contextsMutex_);
    std::erase_if(contexts_, [](const auto& weak) { return weak.expired(); });
    contexts_.push_back(context);
}

std::vector<std::shared_ptr<ObjectContext>> ObjectStore::liveContexts() const {
    std::lock_guard lock(contextsMutex_);
    std::vector<std::shared_ptr<ObjectContext>> result;
    for (const auto& weak : contexts_) {
        if (auto context = weak.lock()) result.push_back(std::move(context));
    }
    return result;
}

}  // namespace data
