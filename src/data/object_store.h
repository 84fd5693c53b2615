#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/object_model.h"

namespace SQLite {
class Database;
}

namespace data {

class ObjectContext;

// The store coordinator: one SQLite file shared by every context of the process.
//
// Opening runs SQLite's quick check on an existing file and brings an older schema up to date in
// place, in one transaction. When the file cannot be opened or upgraded (not a database, damaged,
// written by a newer version), the store stays closed: `openError()` says why, the reason is
// logged, and the file is left exactly as it was — it is never replaced or recreated. Contexts of
// a closed store fetch nothing and fail every save with that reason. A file that can only be
// read (its permissions, a read-only file system) opens for reading, and every save fails.
// Contexts report the statements the file itself fails; after damage has been met nothing more
// is written to the file.
//
// Record IDs are handed out here, so a record has its permanent ID from the moment it is
// inserted in any context. Only one process may write the file at a time. Any thread.
class ObjectStore {
public:
  static constexpr int kSchemaVersion = 3;

  static std::shared_ptr<ObjectStore> open(const std::filesystem::path& file);

  const std::filesystem::path& file() const { return file_; }
  // Records can be read; saves may still be refused (see writeProblem()).
  bool isOpen() const { return openError_.empty(); }
  const std::string& openError() const { return openError_; }
  bool isReadOnly() const { return readOnly_; }
  // The quick check at opening, or a statement since, found the file damaged.
  bool isDamaged() const;
  // Why the records read may be incomplete: the store is closed, or a read has failed since
  // it opened. Empty while every read has worked.
  std::string readProblem() const;
  // Why nothing may be saved: the store is closed, read-only or damaged. Empty when saves may
  // go ahead.
  std::string writeProblem() const;
  // Told by contexts when the file fails a statement; `damage` also stops every later save.
  void noteFailure(const std::string& reason, bool damage);

  std::int64_t allocateObjectID(EntityKind entity);

  // Contexts made on this store, for merging saves. The store does not keep them alive.
  void registerContext(const std::shared_ptr<ObjectContext>& context);
  std::vector<std::shared_ptr<ObjectContext>> liveContexts() const;

private:
    explicit ObjectStore(std::filesystem::path file) : file_(std::move(file)) {}
    // What SQLite's quick check finds wrong with the file; empty when nothing.
    static std::string quickCheckFindings(const std::filesystem::path& file);
    void readHighestIDs(SQLite::Database& database);

    std::filesystem::path file_;
    std::string openError_;
    bool readOnly_ = false;
    bool damagedAtOpening_ = false;
    mutable std::mutex problemsMutex_;
    std::string readFailure_;  // the first failed read since opening
    std::string damage_;       // the first damage met since opening
    std::atomic<std::int64_t> nextID_[kEntityCount] = {};
    mutable std::mutex contextsMutex_;
    std::vector<std::weak_ptr<ObjectContext>> contexts_;
};

}  // namespace data
