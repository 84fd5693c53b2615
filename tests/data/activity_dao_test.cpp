/*
 * Checks SMActivityDAO against stored data: creating activities, segments, samples, splits, photos
 * and metadata, listing and ordering them, looking them up by uuid and deleting them with what
 * hangs off them. storedRowCount from StoreTest counts rows in storage, which shows which calls
 * save at once and which leave changes pending. The fixture makes one profile with a Running type
 * and saves it, so new activities take that profile as the current one. fixAt builds a location at
 * a given second and latitude, with the other fields fixed.
 */
#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/uuid.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class ActivityDAOTest : public StoreTest {
protected:
    void SetUp() override {
        profile = SMProfileDAO().createProfileWithError();
        profile->setEmail("me@example.org");
        running = dao.createActivityTypeWithProfile(profile);
        running->setLabel("Running");
        ASSERT_TRUE(dao.saveUpdates(nullptr));
    }

    platform::Location fixAt(double seconds, double latitude) {
        // Longitude, altitude and accuracy stay fixed; only time and latitude vary between
        // samples.
        return platform::Location{latitude, 8.5, 400, 5, 10, platform::Date(seconds)};
    }

    SMActivityDAO dao;
    std::shared_ptr<SMProfile> profile;
    std::shared_ptr<SMActivityType> running;
};

std::vector<std::string> labelsOf(const std::vector<std::shared_ptr<SMActivity>>& activities) {
    std::vector<std::string> labels;
    for (const auto& activity : activities) labels.push_back(activity->label().value_or("?"));
    return labels;
}

TEST_F(ActivityDAOTest, RecordingPathStoresEachRecordAtOnce) {
    const platform::Date start(1'700'000'100);
    auto activity = dao.addActivityWithStartTime(start, running);
    EXPECT_EQ(storedRowCount("SMActivity"), 1);
    EXPECT_EQ(activity->startTime(), start);
    // Created and last-updated times equal the start that was passed in, not the clock's time.
    EXPECT_EQ(activity->createdTime(), start);
    EXPECT_EQ(activity->lastUpdatedTime(), start);
    EXPECT_EQ(activity->parentProfile(), profile) << "the only profile is the current one";
    EXPECT_EQ(activity->activityType(), running);
    EXPECT_FALSE(activity->manual());
    EXPECT_FALSE(activity->deleted());
    // 36 characters is the length of a hyphenated uuid string.
    EXPECT_EQ(activity->uuid().size(), 36u);

    auto segment = dao.addTimedSegmentWithStartTime(start, activity);
    EXPECT_EQ(storedRowCount("SMTimedSegment"), 1);
    auto sample = dao.addGPSDataToActivity(activity, segment, fixAt(1'700'000'101, 47.1), 12.5);
    EXPECT_EQ(storedRowCount("SMGPSData"), 1);
    EXPECT_EQ(sample->timecaptured(), platform::Date(1'700'000'101));
    EXPECT_EQ(sample->createdTime(), sample->timecaptured());
    EXPECT_DOUBLE_EQ(sample->latitude(), 47.1);
    EXPECT_DOUBLE_EQ(sample->horizontalAccuracy(), 5);
    EXPECT_DOUBLE_EQ(sample->distance(), 12.5);
    EXPECT_EQ(sample->timedSegment(), segment);

    // Without a fix the sample gets zero coordinates and the clock's current time.
    auto noFix = dao.addGPSDataToActivity(activity, segment, std::nullopt, 0);
    EXPECT_DOUBLE_EQ(noFix->latitude(), 0);
    EXPECT_EQ(noFix->timecaptured(), environment.clock().now());

    auto split = dao.createSMSplitWithActivity(activity, sample);
    // Creating a split adds no row; the split is stored with the next save, here made by the
    // metadata call.
    EXPECT_EQ(storedRowCount("SMSplits"), 0) << "splits are saved by the recorder";
    EXPECT_EQ(sample->split(), split);

    dao.addActivityMetaToActivity(activity, "felt good", "userComments");
    EXPECT_EQ(storedRowCount("SMSplits"), 1);
    ASSERT_EQ(activity->metaData().size(), 1u);
    EXPECT_EQ(activity->metaData()[0]->name(), "userComments");
    EXPECT_EQ(activity->metaData()[0]->value(), "felt good");
    EXPECT_EQ(activity->getSubObjectCountOfActivity(), 1u + 2u + 0u + 1u);
}

TEST_F(ActivityDAOTest, SamplesComeInCaptureOrderWithTheCutOff) {
    auto activity = dao.addActivityWithStartTime(platform::Date(1000), running);
    auto segment = dao.addTimedSegmentWithStartTime(platform::Date(1000), activity);
    // Samples are added out of order, so the order of the results comes from each query's sorting.
    for (double t : {1003.0, 1001.0, 1002.0})
        dao.addGPSDataToActivity(activity, segment, fixAt(t, t / 1000), 0);
    auto times = [](const std::vector<std::shared_ptr<SMGPSData>>& samples) {
        std::vector<double> result;
        for (const auto& sample : samples)
            result.push_back(sample->timecaptured()->timeIntervalSince1970());
        return result;
    };
    EXPECT_EQ(times(dao.getOrderGPSDataForActivity(activity, true)),
              (std::vector<double>{1001, 1002, 1003}));
    EXPECT_EQ(times(dao.getOrderGPSDataForTimedSegment(segment, false)),
              (std::vector<double>{1003, 1002, 1001}));
    // The cut-off excludes samples at or after it: 1002 and 1003 drop and 1001 stays.
    EXPECT_EQ(times(dao.getOrderGPSDataForTimedSegment(segment, true, platform::Date(1002))),
              (std::vector<double>{1001}));
}

TEST_F(ActivityDAOTest, ListsHideSoftDeletedActivitiesNewestFirst) {
    auto older = dao.addActivityWithStartTime(platform::Date(100), running);
    older->setLabel("older");
    auto hidden = dao.addActivityWithStartTime(platform::Date(200), running);
    hidden->setLabel("hidden");
    hidden->setDeleted(true);
    auto newer = dao.addActivityWithStartTime(platform::Date(300), running);
    newer->setLabel("newer");
    auto otherProfile = SMProfileDAO().createProfileWithError();
    auto foreign = dao.addActivityWithStartTime(platform::Date(400), running);
    foreign->setLabel("foreign");
    // Moved to another profile after creation, so it must not appear in this profile's lists.
    foreign->setParentProfile(otherProfile);
    dao.saveUpdates();

    EXPECT_EQ(labelsOf(dao.getActivitiesListWithProfile(profile, false)),
              (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(labelsOf(dao.getActivitiesListWithProfile(profile, true)),
              (std::vector<std::string>{"newer", "hidden", "older"}));
    // From the stored file too, not only the context's pending state.
    SMCoreDataContext::getSharedDataContext()->reset();
    EXPECT_EQ(labelsOf(dao.getActivitiesListWithProfile(
                  SMProfileDAO().getProfileListWithError().at(0), true)),
              (std::vector<std::string>{"newer", "hidden", "older"}));
}

TEST_F(ActivityDAOTest, ActivitiesNotOlderThanIncludeTheExactDate) {
    for (double start : {99.0, 100.0, 101.0}) {
        auto activity = dao.addActivityWithStartTime(platform::Date(start), running);
        activity->setLabel(std::to_string(static_cast<int>(start)));
    }
    // Lists come newest first, so index 0 is the activity started last.
    dao.getActivitiesListWithProfile(profile, false).at(0)->setDeleted(true);  // "101"
    dao.saveUpdates();
    // Of 99, 100 and 101, 101 is soft-deleted and 99 is older than the date, leaving only 100; the
    // date itself counts as not older.
    EXPECT_EQ(labelsOf(dao.getActivitiesNotOlderThanDate(platform::Date(100), profile)),
              (std::vector<std::string>{"100"}));
}

TEST_F(ActivityDAOTest, LookupByUuidNeedsExactlyOneRecord) {
    auto single = dao.createActivityWithUuid("A-1");
    // Two records sharing one uuid make the lookup return null, just as a missing record does.
    dao.createActivityWithUuid("SHARED");
    dao.createActivityWithUuid("SHARED");
    // The same uuid in another entity does not count against the activity lookup.
    dao.createGPSDataWithUuid("A-1");
    dao.saveUpdates();
    EXPECT_EQ(dao.findActivityByUuid("A-1"), single);
    EXPECT_NE(dao.findGPSDataByUuid("A-1"), nullptr);
    EXPECT_EQ(dao.findActivityByUuid("SHARED"), nullptr);
    EXPECT_EQ(dao.findActivityByUuid("MISSING"), nullptr);
    EXPECT_EQ(dao.findObjectByUuid("A-1", "NoSuchEntity"), nullptr);
    EXPECT_EQ(single->createdTime(), std::nullopt) << "records made from a uuid carry nothing else";
}

TEST_F(ActivityDAOTest, DeletingASegmentTakesOnlyItsSamples) {
    auto activity = dao.addActivityWithStartTime(platform::Date(0), running);
    auto first = dao.addTimedSegmentWithStartTime(platform::Date(0), activity);
    auto second = dao.addTimedSegmentWithStartTime(platform::Date(10), activity);
    for (int i = 0; i < 3; ++i) dao.addGPSDataToActivity(activity, first, fixAt(i, 1), 1);
    for (int i = 0; i < 2; ++i) dao.addGPSDataToActivity(activity, second, fixAt(10 + i, 1), 1);
    dao.deleteTimedSegment(first);
    // The second segment and its two samples remain.
    EXPECT_EQ(storedRowCount("SMTimedSegment"), 1);
    EXPECT_EQ(storedRowCount("SMGPSData"), 2);
    EXPECT_EQ(dao.getOrderGPSDataForActivity(activity, true).size(), 2u);
    EXPECT_TRUE(first->isDeleted());
    // The deleted segment is marked deleted and detached from its context.
    EXPECT_EQ(first->managedObjectContext(), nullptr);
}

TEST_F(ActivityDAOTest, DeletingAnActivityRemovesEverythingHangingOffIt) {
    auto doomed = dao.addActivityWithStartTime(platform::Date(0), running);
    auto kept = dao.addActivityWithStartTime(platform::Date(50), running);
    // Both activities get the same set of children, so after the delete each table holds only the
    // kept activity's row.
    for (const auto& activity : {doomed, kept}) {
        auto segment = dao.addTimedSegmentWithStartTime(platform::Date(0), activity);
        auto sample = dao.addGPSDataToActivity(activity, segment, fixAt(1, 1), 1);
        dao.createSMSplitWithActivity(activity, sample);
        auto photo = dao.createPhotoWithUuid(SMUUID::GetUUID());
        photo->setParentActivity(activity);
        photo->setLocation(sample);
        dao.addActivityMetaToActivity(activity, "v", "n");
    }
    dao.deleteActivity(doomed);
    for (const char* table :
         {"SMActivity", "SMTimedSegment", "SMGPSData", "SMSplits", "SMPhoto", "SMActivityMeta"}) {
        EXPECT_EQ(storedRowCount(table), 1) << table;
    }
    EXPECT_EQ(storedRowCount("SMActivityType"), 1) << "the type stays";
    EXPECT_EQ(storedRowCount("SMProfile"), 1);
    EXPECT_EQ(kept->getSubObjectCountOfActivity(), 4u);
    EXPECT_EQ(running->activities(), (std::vector<std::shared_ptr<SMActivity>>{kept}));
}

TEST_F(ActivityDAOTest, ManualActivityIsCompleteAndHasNoTrack) {
    // Advancing the clock separates the creation time from the given start of 500.
    environment.clock().advance(5);
    auto manual =
        dao.createManualActivityWithLabel("Evening swim", running, 90.7, platform::Date(500), 1.5);
    EXPECT_EQ(storedRowCount("SMActivity"), 1);
    EXPECT_EQ(manual->state(), 4);
    EXPECT_TRUE(manual->manual());
    EXPECT_DOUBLE_EQ(manual->duration(), 90.7);
    EXPECT_DOUBLE_EQ(manual->kmDistance(), 1.5);
    EXPECT_EQ(manual->startTime(), platform::Date(500));
    EXPECT_EQ(manual->createdTime(), environment.clock().now());
    // A manual activity has no track, so it has no sub-objects.
    EXPECT_EQ(manual->getSubObjectCountOfActivity(), 0u);
    EXPECT_EQ(manual->parentProfile(), profile);
}

TEST_F(ActivityDAOTest, ActivityTypesOfTheProfileOldestFirstWithDeletedOnes) {
    // The clock advance gives cycling a later creation time, which fixes the oldest-first order.
    environment.clock().advance(1);
    auto cycling = dao.createActivityTypeWithProfile(profile);
    cycling->setLabel("Cycling");
    cycling->setDeleted(true);
    dao.saveUpdates();
    auto types = dao.getActivityTypesListWithProfile(profile);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], running);
    EXPECT_EQ(types[1], cycling);
    // A null profile gives an empty list.
    EXPECT_TRUE(dao.getActivityTypesListWithProfile(nullptr).empty());
}

}  // namespace
