#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/object_model.h"

namespace data {

class ObjectContext;

// The store coordinator: one SQLite file shared by every context of the process.
//
// Opening checks the file and brings an older schema up to date in place, in one transaction.
// When the file cannot be opened or upgraded (not a database, damaged, written by a newer
// version, unwritable), the store stays closed: `openError()` says why, the reason is logged,
// and the file is left exactly as it was — it is never replaced or recreated. Contexts of a
// closed store fetch nothing and fail every save with that reason.
//
// Record IDs are handed out here, so a record has its permanent ID from the moment it is
// inserted in any context. Only one process may write the file at a time. Any thread.
class ObjectStore {
public:
    static constexpr int kSchemaVersion = 2;

    static std::shared_ptr<ObjectStore> open(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return openError_.empty(); }
    const std::string& openError() const { return openError_; }

    std::int64_t allocateObjectID(EntityKind entity);

    // Contexts made on this store, for merging saves. The store does not keep them alive.
    void registerContext(const std::shared_ptr<ObjectContext>& context);
    std::vector<std::shared_ptr<ObjectContext>> liveContexts() const;

private:
    explicit ObjectStore(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;
    std::string openError_;
    std::atomic<std::int64_t> nextID_[kEntityCount] = {};
    mutable std::mutex contextsMutex_;
    std::vector<std::weak_ptr<ObjectContext>> contexts_;
};

}  // namespace data
