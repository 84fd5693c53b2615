/*
 * Opens the one SQLite file behind every context and keeps track of what has gone wrong with it.
 * open() checks an existing file through a read-only connection, opens it for writing, prepares
 * the schema and seeds per-entity ID counters, and closes that connection before it returns. Later
 * failures come in through noteFailure(), and registered contexts are held weakly.
 */
#include "data/object_store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "data/object_context.h"
#include "data/predicate.h"
#include "data/store_schema.h"
#include "platform/log.h"

namespace data {

std::shared_ptr<ObjectStore> ObjectStore::open(const std::filesystem::path& file) {
    std::shared_ptr<ObjectStore> store(new ObjectStore(file));
    // Counters start at 1, so a store that never reaches readHighestIDs still hands out IDs from
    // 1.
    for (auto& next : store->nextID_) next = 1;
    std::string error;
    if (file.empty() || file.parent_path().empty() ||
        !std::filesystem::is_directory(file.parent_path())) {
        error = "there is no data directory for the store";
    } else {
        try {
            // An existing file is only ever opened, never created afresh, so a file that
            // cannot be read stays as it is for the user to rescue. It is checked through a
            // connection that cannot write, so that not even a checkpoint touches a damaged file.
            const bool exists = std::filesystem::exists(file);
            const std::string findings = exists ? quickCheckFindings(file) : std::string();
            if (!findings.empty()) {
                store->damagedAtOpening_ = true;
                error = "it is damaged (" + findings + ")";
            } else {
                SQLite::Database database(
                    file.string(),
                    exists ? SQLite::OPEN_READWRITE : SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
                configureConnection(database);
                // sqlite3_db_readonly gives 1 when the main database could only be opened for
                // reading, so saves will be refused.
                store->readOnly_ = sqlite3_db_readonly(database.getHandle(), "main") == 1;
                // IDs are read only once the schema is ready, since every entity's table is
                // queried.
                if (prepareSchema(database, &error)) store->readHighestIDs(database);
            }
        } catch (const std::exception& exception) {
            error = exception.what();
        }
    }
    if (!error.empty()) {
        store->openError_ = "cannot open the object store " + file.string() + ": " + error;
        platform::log(store->openError_);
    } else if (store->readOnly_) {
        platform::log(store->writeProblem());
    }
    // The store is returned even when it is closed; callers look at isOpen() or openError().
    return store;
}

std::string ObjectStore::quickCheckFindings(const std::filesystem::path& file) {
    constexpr int kFindingsShown = 5;
    std::string findings;
    try {
        SQLite::Database database(file.string(), SQLite::OPEN_READONLY);
        configureConnection(database);
        SQLite::Statement check(database,
                                "PRAGMA quick_check(" + std::to_string(kFindingsShown) + ")");
        // quick_check(5) yields at most five problem rows, or a single "ok"; problems a and b
        // become "a; b".
        while (check.executeStep()) {
            const std::string line = check.getColumn(0).getString();
            if (line != "ok") findings += (findings.empty() ? "" : "; ") + line;
        }
    } catch (const SQLite::Exception& exception) {
        // A file that is no database at all is not damaged: it is reported as it is.
        if ((exception.getErrorCode() & 0xff) != SQLITE_CORRUPT) throw;
        // Corruption met while checking is itself the finding. Other errors were rethrown to
        // open(), which reports them without marking the store damaged.
        findings = exception.what();
    }
    return findings;
}

void ObjectStore::readHighestIDs(SQLite::Database& database) {
    for (const auto& entity : ObjectModel::shared().entities()) {
        const auto last =
            database.execAndGet("SELECT IFNULL(MAX(id), 0) FROM " + quoted(entity.name));
        // An empty table gives NULL, turned into 0, so its next ID is 1; a highest ID of 41 gives
        // 42.
        nextID_[static_cast<std::size_t>(entity.kind)] = last.getInt64() + 1;
    }
}

bool ObjectStore::isDamaged() const {
    std::lock_guard lock(problemsMutex_);
    return damagedAtOpening_ || !damage_.empty();
}

std::string ObjectStore::readProblem() const {
    // openError_ is fixed once open() returns, so it needs no lock.
    if (!isOpen()) return openError_;
    std::lock_guard lock(problemsMutex_);
    return readFailure_;
}

std::string ObjectStore::writeProblem() const {
    if (!isOpen()) return openError_;
    {
        std::lock_guard lock(problemsMutex_);
        if (!damage_.empty()) return damage_;
    }
    if (readOnly_) {
        return "the object store " + file_.string() +
               " cannot be written: the file or its file system is read-only";
    }
    return {};
}

void ObjectStore::noteFailure(const std::string& reason, bool damage) {
    std::lock_guard lock(problemsMutex_);
    const std::string subject = "the object store " + file_.string();
    // Each message keeps only the first failure, and every failure, damaging or not, sets the read
    // failure.
    if (readFailure_.empty()) readFailure_ = "reading " + subject + " failed: " + reason;
    if (damage && damage_.empty()) {
        damage_ = subject + " is damaged (" + reason + "); nothing more is written to it";
        platform::log(damage_);
    }
}

std::int64_t ObjectStore::allocateObjectID(EntityKind entity) {
    // fetch_add returns the value before the increment: a counter at 42 returns 42 and becomes 43,
    // so IDs stay unique per entity across threads.
    return nextID_[static_cast<std::size_t>(entity)].fetch_add(1);
}

void ObjectStore::registerContext(const std::shared_ptr<ObjectContext>& context) {
    std::lock_guard lock(contextsMutex_);
    // Expired entries are pruned on each registration, so the list does not keep growing.
    std::erase_if(contexts_, [](const auto& weak) { return weak.expired(); });
    contexts_.push_back(context);
}

std::vector<std::shared_ptr<ObjectContext>> ObjectStore::liveContexts() const {
    std::lock_guard lock(contextsMutex_);
    std::vector<std::shared_ptr<ObjectContext>> result;
    for (const auto& weak : contexts_) {
        // The strong pointers returned keep each context alive while the caller uses it.
        if (auto context = weak.lock()) result.push_back(std::move(context));
    }
    return result;
}

}  // namespace data
