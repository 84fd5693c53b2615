/*
 * Checks how data::ObjectStore and ObjectContext behave when the store file is damaged, read-only
 * or on a full disk. The fixture saves one profile and one activity with a timed segment and
 * kSamples samples through the shared context. Each test then damages the file with
 * damageLeafPages or restricts it with FaultyStoreDisk, and opens its own store on it. Comparing
 * fileBytes before and after shows that a failing store writes nothing. storedRowCount reads the
 * file directly to show what a save actually stored. salvageStore is checked to copy every
 * readable row into a new file.
 */
#include <gtest/gtest.h>

#include <map>

#include "damaged_store.h"
#include "data/activity.h"
#include "data/faulty_store_disk.h"
#include "data/gps_data.h"
#include "data/profile.h"
#include "data/store_salvage.h"
#include "data/timed_segment.h"
#include "store_test_support.h"

namespace {

using data_test::damageLeafPages;
using data_test::fileBytes;
using data_test::StoreTest;

constexpr int kSamples = 300;

// A store holding one profile with one activity of kSamples samples, and the ways its file fails.
class StoreFaultsTest : public StoreTest {
  protected:
    // The ASSERT on save means no test runs against a file that lacks the samples.
    void SetUp() override {
        auto context = SMCoreDataContext::getSharedDataContext();
        auto profile = context->insertNewObject<SMProfile>();
        activity = context->insertNewObject<SMActivity>();
        activity->setUuid("ACTIVITY");
        activity->setParentProfile(profile);
        auto segment = context->insertNewObject<SMTimedSegment>();
        segment->setActivity(activity);
        // Sample i gets uuid SAMPLE-i and time 1'700'000'000 + i, so capture order matches index
        // order.
        for (int index = 0; index < kSamples; ++index) addSample(*context, index, activity);
        ASSERT_TRUE(context->save());
    }

    // Static so that tests can add samples through contexts of their own, not only the shared one.
    static void addSample(data::ObjectContext& context, int index,
                          const std::shared_ptr<SMActivity>& owner) {
        auto sample = context.insertNewObject<SMGPSData>();
        sample->setUuid("SAMPLE-" + std::to_string(index));
        sample->setLocation(platform::Location{47 + index * 1e-5, 8, 400, 5, 10,
                                               platform::Date(1'700'000'000.0 + index)});
        sample->setDistance(1.1);
        sample->setActivity(owner);
    }

    // The samples of the activity as `context` finds them, in capture order.
    static std::vector<std::shared_ptr<SMGPSData>> samplesIn(data::ObjectContext& context,
                                                             std::string* error = nullptr) {
        // Only the first activity fetched is used. When none is found, the sample fetch is skipped
        // and any error the first fetch wrote stays in *error.
        const auto activities = context.fetch<SMActivity>({}, {}, error);
        if (activities.empty()) return {};
        return context.fetch<SMGPSData>(
            data::Predicate::where("activity", data::Comparison::Equal, activities.front()),
            {{"timecaptured", true}}, error);
    }

    // Counts through a separate read-only connection, so changes the context holds but has not
    // saved are not included.
    std::int64_t storedSamples() const { return storedRowCount("SMGPSData"); }

    std::shared_ptr<SMActivity> activity;
};

// The two pages are damaged before opening, so the store finds the damage at open time. Reads and
// saves then both fail with the open error.
TEST_F(StoreFaultsTest, DamagedPagesAreFoundAtOpeningAndTheFileIsNeverWritten) {
    damageLeafPages(storeFile(), "SMGPSData", 2);
    const std::string before = fileBytes(storeFile());

    const auto store = data::ObjectStore::open(storeFile());
    EXPECT_FALSE(store->isOpen());
    EXPECT_TRUE(store->isDamaged());
    EXPECT_NE(store->openError().find("is damaged"), std::string::npos) << store->openError();
    data::ObjectContext context(store);
    std::string error;
    EXPECT_TRUE(samplesIn(context, &error).empty());
    EXPECT_EQ(error, store->openError());
    context.insertNewObject<SMProfile>();
    EXPECT_FALSE(context.save(&error));
    EXPECT_EQ(error, store->openError());
    // The file is byte-for-byte unchanged even though a save was attempted.
    EXPECT_EQ(fileBytes(storeFile()), before);
}

// The store opens cleanly here and is damaged afterwards, so the damage is found only when a fetch
// reaches those pages. From then on the store counts as damaged and refuses every save.
TEST_F(StoreFaultsTest, DamageMetByAReadIsAnErrorAndStopsEverySave) {
    const auto store = data::ObjectStore::open(storeFile());
    ASSERT_TRUE(store->isOpen()) << store->openError();
    damageLeafPages(storeFile(), "SMGPSData", 2);

    data::ObjectContext context(store);
    std::string error;
    // The fetch returns nothing at all rather than the samples on the undamaged pages.
    EXPECT_TRUE(samplesIn(context, &error).empty()) << "no part of the track passes for all of it";
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    EXPECT_NE(store->readProblem().find("malformed"), std::string::npos) << store->readProblem();
    EXPECT_TRUE(store->isDamaged());

    const std::string before = fileBytes(storeFile());
    context.insertNewObject<SMProfile>();
    EXPECT_FALSE(context.save(&error));
    EXPECT_NE(error.find("nothing more is written"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(storeFile()), before);
}

TEST_F(StoreFaultsTest, SalvageCopiesEveryRecordThatCanStillBeRead) {
    // damaged.rows is the number of sample rows on the two damaged pages. Salvage must report
    // exactly that many as unreadable and copy the rest.
    const auto damaged = damageLeafPages(storeFile(), "SMGPSData", 2);
    ASSERT_EQ(damaged.pages.size(), 2u);
    const std::string before = fileBytes(storeFile());
    const auto copy = environment.dataDirectory() / "copy.sqlite";

    std::vector<data::SalvagedTable> tables;
    std::string error;
    ASSERT_TRUE(data::salvageStore(storeFile(), copy, &tables, &error)) << error;
    EXPECT_EQ(fileBytes(storeFile()), before);
    // The copy must have no -wal file beside it.
    EXPECT_FALSE(std::filesystem::exists(copy.string() + "-wal")) << "the copy is one file";
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> counts;
    for (const auto& table : tables) counts[table.name] = {table.copied, table.unreadable};
    EXPECT_EQ(counts["SMProfile"], std::make_pair(std::int64_t{1}, std::int64_t{0}));
    EXPECT_EQ(counts["SMActivity"], std::make_pair(std::int64_t{1}, std::int64_t{0}));
    EXPECT_EQ(counts["SMGPSData"],
              std::make_pair(std::int64_t{kSamples - damaged.rows}, std::int64_t{damaged.rows}))
        << "the indexes still name the samples of the damaged pages";

    const auto store = data::ObjectStore::open(copy);
    ASSERT_TRUE(store->isOpen()) << store->openError();
    EXPECT_TRUE(store->writeProblem().empty());
    data::ObjectContext context(store);
    const auto samples = samplesIn(context);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kSamples - damaged.rows));
    // The test expects the damaged pages to hold neither the first nor the last sample.
    EXPECT_EQ(samples.front()->uuid(), "SAMPLE-0");
    EXPECT_EQ(samples.back()->uuid(), "SAMPLE-" + std::to_string(kSamples - 1));
    // A store mark set in the original file has to be readable in the copy.
    EXPECT_TRUE(context.storeMark("isMigratedToModelVersion4")) << "the store's marks come along";

    // Salvaging into a path that already exists fails rather than overwriting the copy.
    EXPECT_FALSE(data::salvageStore(storeFile(), copy, nullptr, &error));
    EXPECT_NE(error.find("exists already"), std::string::npos);
}

// Read-only is set before opening, so the store opens readable but reports a write problem from
// the start.
TEST_F(StoreFaultsTest, AReadOnlyFileIsReadButNeverWritten) {
    data::FaultyStoreDisk disk;
    disk.setReadOnly(true);
    const auto store = data::ObjectStore::open(storeFile());
    ASSERT_TRUE(store->isOpen()) << store->openError();
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_NE(store->writeProblem().find("read-only"), std::string::npos);
    EXPECT_TRUE(store->readProblem().empty());

    data::ObjectContext context(store);
    EXPECT_EQ(samplesIn(context).size(), static_cast<std::size_t>(kSamples));
    addSample(context, kSamples, context.fetch<SMActivity>().at(0));
    std::string error;
    // The save fails with exactly the write problem. The new sample stays pending in the context,
    // and the file still holds kSamples rows.
    EXPECT_FALSE(context.save(&error));
    EXPECT_EQ(error, store->writeProblem());
    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(storedSamples(), kSamples);

    const auto elsewhere = data::ObjectStore::open(environment.dataDirectory() / "new.sqlite");
    // Creating a new store file fails as well.
    EXPECT_FALSE(elsewhere->isOpen()) << "no store can be made on a read-only file system";
}

// A full disk fails one save without marking the store broken. Changes are kept, and the next
// save, once space returns, writes them.
TEST_F(StoreFaultsTest, AFullDiskFailsTheSaveAndTheChangesWaitForTheNextOne) {
    data::FaultyStoreDisk disk;
    const auto store = data::ObjectStore::open(storeFile());
    ASSERT_TRUE(store->isOpen()) << store->openError();
    data::ObjectContext context(store);
    const auto stored = context.fetch<SMActivity>().at(0);
    std::vector<std::string> told;
    auto observer = environment.environment().notifications->addObserver(
        data::kObjectContextSaveFailedNotification, [&](const platform::Notification& note) {
            told.push_back(std::any_cast<std::string>(note.object));
        });

    // Zero free bytes makes the disk appear full; std::nullopt later removes the limit.
    disk.setFreeBytes(0);
    for (int index = kSamples; index < kSamples + 10; ++index) addSample(context, index, stored);
    std::string error;
    EXPECT_FALSE(context.save(&error));
    EXPECT_NE(error.find("full"), std::string::npos) << error;
    // Exactly one failure notification is posted, and it carries the same text as the returned
    // error.
    EXPECT_EQ(told, std::vector<std::string>{error});
    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(storedSamples(), kSamples);
    EXPECT_TRUE(store->writeProblem().empty()) << "a full disk may pass";

    disk.setFreeBytes(std::nullopt);
    // The ten samples left over from the failed save are written now, and the successful save adds
    // no further notification.
    EXPECT_TRUE(context.save(&error)) << error;
    EXPECT_EQ(storedSamples(), kSamples + 10);
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
