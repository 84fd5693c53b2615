#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <string>

#include "data/core_data_context.h"
#include "platform/test_environment.h"

namespace data_test {

// A test with its own environment, data directory and therefore its own store file.
class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path storeFile() const {
        return environment.dataDirectory() / SMCoreDataContext::kStoreFileName;
    }
    // Rows of a table as the file holds them, read through a connection of the test's own.
    std::int64_t storedRowCount(const std::string& table) const {
        SQLite::Database database(storeFile().string(), SQLite::OPEN_READONLY);
        return database.execAndGet("SELECT COUNT(*) FROM \"" + table + "\"").getInt64();
    }
    std::shared_ptr<data::ObjectContext> context() const {
        return SMCoreDataContext::getSharedDataContext();
    }

    platform::TestEnvironment environment;
};

}  // namespace data_test
