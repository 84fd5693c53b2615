/*
 * Drives the importer, by file path or by text, into a store set up as by a first start, then
 * reads back what it stored. Tests cover an activity's fields, samples, summary and kilometre and
 * mile splits; recognising a track imported before, also within one file and after a deletion;
 * choosing the activity type; and refusing unreadable files, faulty or too-poor tracks and store
 * failures. A faulty track or store failure leaves the store and the shared data context
 * unchanged. The helpers count samples across the profile's activities and locate the SQLite store
 * file so one test can block writes from a second connection.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cmath>

#include "data/core_data_context.h"
#include "formats/track_identity.h"
#include "formats/track_import.h"
#include "formats/track_intake.h"
#include "formats_test_support.h"
#include "platform/date_format.h"
#include "platform/iso8601.h"
#include "platform/track_checks.h"

using formats::importTrackFile;
using formats::importTrackText;
using formats_test::gpx;
using formats_test::straightRun;
using formats_test::trkpt;

namespace {

class TrackImportTest : public formats_test::StoreTest {
  protected:
    // Keeps the activity's splits of one unit, in stored order; the tests use 1 for kilometres and
    // 0 for miles.
    std::vector<std::shared_ptr<SMSplits>> splitsOf(const std::shared_ptr<SMActivity>& activity,
                                                    int unit) {
        std::vector<std::shared_ptr<SMSplits>> found;
        for (auto& split : dao.getOrderedSMSplitsWithActivity(activity, true))
            if (split->distanceUnit() == unit) found.push_back(split);
        return found;
    }

    // Sums samples over every activity that activities() lists, so a refused import that left
    // samples behind would raise the count.
    std::size_t storedSampleCount() {
        std::size_t count = 0;
        for (const auto& activity : activities())
            count += dao.getOrderGPSDataForActivity(activity, true).size();
        return count;
    }

    // The store's file on disk, opened through a second SQLite connection to make the store refuse
    // writes.
    std::filesystem::path storeFile() const {
        return environment.dataDirectory() / SMCoreDataContext::kStoreFileName;
    }
};

TEST_F(TrackImportTest, MakesTheShippedTrackAFinishedActivityOfTheProfile) {
    std::size_t progressCalls = 0;
    std::size_t lastDone = 0;
    std::size_t total = 0;
    // The progress callback must see `done` rise strictly; the test records how often it runs and
    // the last totals.
    const auto result = importTrackFile(formats_test::shippedTrackFile(), nullptr,
                                        [&](std::size_t done, std::size_t all) {
                                            EXPECT_GT(done, lastDone);
                                            lastDone = done;
                                            total = all;
                                            ++progressCalls;
                                        });
    ASSERT_FALSE(result.problem) << result.problem->message;
    EXPECT_EQ(result.format, "GPX");
    ASSERT_EQ(result.tracks.size(), 1u);
    EXPECT_FALSE(result.tracks[0].alreadyImported);
    EXPECT_EQ(result.tracks[0].name, "casual stroll");
    ASSERT_EQ(activities().size(), 1u);
    const auto activity = activities().front();
    EXPECT_EQ(activity, result.tracks[0].activity);

    // An imported activity is finished, not manual and not shared.
    EXPECT_EQ(activity->state(), SMActivity::kStateComplete);
    EXPECT_FALSE(activity->manual());
    EXPECT_FALSE(activity->share());
    EXPECT_EQ(activity->label(), "casual stroll");
    EXPECT_EQ(activity->activityType(), typeLabelled("Running"));
    EXPECT_EQ(activity->parentProfile(), profile);
    // Start and creation times both take the time of the file's first point.
    const auto start = platform::parseIso8601("2017-07-29T14:46:35Z");
    EXPECT_EQ(activity->startTime(), start);
    EXPECT_EQ(activity->createdTime(), start);

    const auto segments = activity->timedSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0]->state(), SMActivity::kStateComplete);
    EXPECT_EQ(segments[0]->startTime(), start);
    EXPECT_EQ(segments[0]->endTime(), activity->endTime());
    const auto samples = dao.getOrderGPSDataForActivity(activity, true);
    EXPECT_EQ(samples.size(), total);
    EXPECT_EQ(lastDone, total);
    // The callback runs once per stored sample and its last call reports all of them done.
    EXPECT_EQ(progressCalls, total);
    EXPECT_EQ(samples.back()->timecaptured(), activity->endTime());
    double metres = 0;
    for (const auto& sample : samples) metres += sample->distance();
    // The activity's distance is the sum of the samples' distances, and the last sample carries
    // none.
    EXPECT_EQ(samples.back()->distance(), 0);

    // Moving time from the first to the last point, the distance of the samples, 12.8 km.
    EXPECT_EQ(activity->duration(), std::trunc(activity->endTime()->timeIntervalSinceDate(*start)));
    EXPECT_NEAR(activity->kmDistance(), metres / 1000, 1e-3);
    EXPECT_NEAR(activity->kmDistance(), 12.8, 0.1);
    EXPECT_GT(activity->metersClimbed(), 0);
    EXPECT_GT(activity->burned(), 0);
    // Average pace is seconds per kilometre, within a second of duration over distance.
    EXPECT_NEAR(activity->avgPace(), activity->duration() / activity->kmDistance(), 1);

    const auto kilometres = splitsOf(activity, 1);
    const auto miles = splitsOf(activity, 0);
    ASSERT_EQ(kilometres.size(), 12u);
    // 12.8 km is twelve full kilometres, and 12.8 / 1.609 = 7.95 miles, so seven full miles: the
    // tail past the last full unit makes no split.
    ASSERT_EQ(miles.size(), 7u);
    double splitSeconds = 0;
    for (std::size_t i = 0; i < kilometres.size(); ++i) {
        // A kilometre split's distance is its count of kilometres from the start: 1, 2, 3 and so
        // on.
        EXPECT_EQ(kilometres[i]->distance(), static_cast<std::int64_t>(i + 1));
        EXPECT_GT(kilometres[i]->duration(), 200);
        EXPECT_TRUE(kilometres[i]->GPSData());
        splitSeconds += kilometres[i]->duration();
    }
    // The splits can add up to less than the duration because the tail after the last full
    // kilometre belongs to no split.
    EXPECT_LE(splitSeconds, activity->duration());

    const auto notes = activity->metaData();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->name(), formats::kImportedTrackMetaName);
    // The single note marks the activity as imported, with a 64-character value that later imports
    // compare against.
    EXPECT_EQ(notes[0]->value()->size(), 64u);
}

// A straight run at 3.7 m/s, a point a second: a kilometre is passed after 270.3 s, so the
// first kilometre split comes with the point of second 271, the second with that of 541, the
// first mile (1609.3 m, 435.0 s) with that of 435. A pause between the two stretches does not
// count as moving time.
TEST_F(TrackImportTest, ComputesSummaryAndSplitsAsARecordingWould) {
    const auto result =
        importTrackText(gpx("<trk><trkseg>\n" + straightRun(600, 3.7) + "</trkseg><trkseg>\n" +
                            straightRun(100, 3.7, 1, 1000) + "</trkseg></trk>"),
                        nullptr);
    ASSERT_FALSE(result.problem) << result.problem->message;
    const auto activity = result.tracks.front().activity;
    ASSERT_EQ(activity->timedSegments().size(), 2u);
    // Points run from 0 to 600 s and from 1000 to 1100 s: 600 + 100 = 700 s, the 400 s gap
    // excluded.
    EXPECT_EQ(activity->duration(), 700);
    // 600 s and 100 s of running: 2220 m and 370 m.
    EXPECT_NEAR(activity->kmDistance(), 2.590, 0.002);
    // 700 s over 2.59 km is 270.3 s a kilometre, stored as 270.
    EXPECT_EQ(activity->avgPace(), 270);
    EXPECT_EQ(activity->metersClimbed(), 0);
    const auto kilometres = splitsOf(activity, 1);
    ASSERT_EQ(kilometres.size(), 2u);
    EXPECT_EQ(kilometres[0]->duration(), 271);
    // The second kilometre is passed in second 541, 541 − 271 = 270 s after the first.
    EXPECT_EQ(kilometres[1]->duration(), 270);
    const auto miles = splitsOf(activity, 0);
    ASSERT_EQ(miles.size(), 1u);
    EXPECT_EQ(miles[0]->duration(), 435);
    // The newest sample stored when the split was cut: the fix before the one that passed it.
    EXPECT_EQ(kilometres[0]->GPSData()->timecaptured(),
              platform::parseIso8601("2024-05-01T08:04:30Z"));
    // With no track name in the file, the label is the start time as a medium date and short time
    // in the environment's locale.
    EXPECT_EQ(activity->label(), platform::date_format::mediumDateShortTime(
                                     *activity->startTime(), environment.environment().locale));
}

TEST_F(TrackImportTest, ImportingTheSameTrackAgainAddsNothingAndSaysSo) {
    const auto first = importTrackFile(formats_test::shippedTrackFile(), nullptr);
    ASSERT_FALSE(first.problem);
    const std::size_t samples = storedSampleCount();
    // Asking for another type does not change the match: the earlier activity is returned.
    const auto again = importTrackFile(formats_test::shippedTrackFile(), typeLabelled("Walking"));
    ASSERT_FALSE(again.problem);
    ASSERT_EQ(again.tracks.size(), 1u);
    EXPECT_TRUE(again.tracks[0].alreadyImported);
    EXPECT_EQ(again.tracks[0].activity, first.tracks[0].activity);
    EXPECT_EQ(activities().size(), 1u);
    EXPECT_EQ(storedSampleCount(), samples);

    // Once the user has deleted it, the track can come in again.
    first.tracks[0].activity->setDeleted(true);
    dao.saveUpdates();
    const auto revived = importTrackFile(formats_test::shippedTrackFile(), nullptr);
    ASSERT_FALSE(revived.problem);
    EXPECT_FALSE(revived.tracks[0].alreadyImported);
    // activities() no longer lists the deleted activity, so the count stays 1 while the activity
    // is a new one.
    EXPECT_EQ(activities().size(), 1u);
    EXPECT_NE(activities().front(), first.tracks[0].activity);
}

TEST_F(TrackImportTest, ImportsEveryTrackOfAFileAndTheSameTrackOnce) {
    const std::string run = straightRun(60, 3);
    // Tracks "one" and "one again" hold the same points, so the third is matched to the activity
    // the first made within the same import; "two" starts at second 600 and differs.
    const auto result = importTrackText(
        gpx("<trk><name>one</name><trkseg>" + run + "</trkseg></trk><trk><name>two</name>" +
            "<trkseg>" + straightRun(60, 3, 1, 600) + "</trkseg></trk>" +
            "<trk><name>one again</name><trkseg>" + run + "</trkseg></trk>"),
        nullptr);
    ASSERT_FALSE(result.problem) << result.problem->message;
    ASSERT_EQ(result.tracks.size(), 3u);
    EXPECT_FALSE(result.tracks[0].alreadyImported);
    EXPECT_FALSE(result.tracks[1].alreadyImported);
    EXPECT_TRUE(result.tracks[2].alreadyImported);
    EXPECT_EQ(result.tracks[2].activity, result.tracks[0].activity);
    EXPECT_EQ(activities().size(), 2u);
}

TEST_F(TrackImportTest, TakesTheActivityTypeFromTheFileOrTheOneAskedFor) {
    struct Case {
        const char* fileType;
        const char* type;
    };
    // The file's type matches regardless of case; hiking maps to Walking, and an unknown or empty
    // type falls back to Running.
    const Case cases[] = {
        {"Biking", "Cycling"},  {"RUNNING", "Running"},  {"hiking", "Walking"},
        {"walking", "Walking"}, {"Kayaking", "Running"}, {"", "Running"},
    };
    // Each case starts one minute later, so no two tracks share points and none is taken as
    // already imported.
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileType);
        const auto result =
            importTrackText(gpx(std::string("<trk><type>") + c.fileType + "</type><trkseg>" +
                                straightRun(30, 3, 1, 60 * ++minute) + "</trkseg></trk>"),
                            nullptr);
        ASSERT_FALSE(result.problem) << result.problem->message;
        EXPECT_EQ(result.tracks[0].activity->activityType(), typeLabelled(c.type));
    }
    // A type passed in wins over the one the file names.
    const auto asked = importTrackText(
        gpx("<trk><type>Biking</type><trkseg>" + straightRun(30, 3, 1, 3000) + "</trkseg></trk>"),
        typeLabelled("Walking"));
    ASSERT_FALSE(asked.problem);
    EXPECT_EQ(asked.tracks[0].activity->activityType(), typeLabelled("Walking"));
}

TEST_F(TrackImportTest, AFileWithABadTrackStoresNothing) {
    // The first track is valid; the second has its second point ten seconds before its first.
    const auto result = importTrackText(
        gpx("<trk><trkseg>" + straightRun(60, 3) + "</trkseg></trk>\n<trk><trkseg>\n" +
            trkpt(0, 100) + trkpt(10, 90) + "</trkseg></trk>"),
        nullptr);
    ASSERT_TRUE(result.problem);
    // The first track takes lines 3 to 64, the second begins on line 65.
    EXPECT_EQ(result.problem->line, 67);
    EXPECT_NE(result.problem->message.find("backwards"), std::string::npos);
    EXPECT_TRUE(result.tracks.empty());
    EXPECT_TRUE(activities().empty());
    // The valid first track is not stored either, and the shared data context holds no pending
    // changes.
    EXPECT_FALSE(SMCoreDataContext::getSharedDataContext()->hasChanges());
}

TEST_F(TrackImportTest, RefusesTracksTooShortOrTooPoorToMakeAnActivity) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // With hacc 400 both fixes are left out, so zero points remain; one point alone is also too
    // few, and both report the <trk> line, 3.
    const Case cases[] = {
        {"one point", gpx("<trk><trkseg>" + trkpt(0, 0) + "</trkseg></trk>"), "1 point(s)"},
        {"poor fixes",
         gpx("<trk><trkseg>" + trkpt(0, 0, "<hacc>400</hacc>") + trkpt(50, 20, "<hacc>400</hacc>") +
             "</trkseg></trk>"),
         "0 point(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = importTrackText(c.text, nullptr);
        ASSERT_TRUE(result.problem);
        EXPECT_NE(result.problem->message.find(c.reason), std::string::npos)
            << result.problem->message;
        EXPECT_EQ(result.problem->line, 3);
    }
    EXPECT_TRUE(activities().empty());
}

TEST_F(TrackImportTest, AFileTheStoreRefusesHalfwayLeavesTheStoreAsItWas) {
    ASSERT_FALSE(
        importTrackText(gpx("<trk><trkseg>" + straightRun(60, 3) + "</trkseg></trk>"), nullptr)
            .problem);
    // The block closes the extra connection before the import runs; the trigger aborts every
    // insert into SMActivityMeta with the given message.
    const std::size_t samples = storedSampleCount();
    {
        // The samples are written before the note that closes the import.
        SQLite::Database blocker(storeFile().string(), SQLite::OPEN_READWRITE);
        blocker.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON SMActivityMeta BEGIN SELECT RAISE(ABORT, "
            "'disk full'); END");
    }
    const auto refused = importTrackFile(formats_test::shippedTrackFile(), nullptr);
    // The import fails with the store's own message.
    ASSERT_TRUE(refused.problem);
    EXPECT_NE(refused.problem->message.find("disk full"), std::string::npos);
    // No pending changes, and activity and sample counts as before the import: the samples written
    // before the refused note were undone as well.
    EXPECT_FALSE(SMCoreDataContext::getSharedDataContext()->hasChanges());
    EXPECT_EQ(activities().size(), 1u);
    EXPECT_EQ(storedSampleCount(), samples);
    {
        SQLite::Database blocker(storeFile().string(), SQLite::OPEN_READWRITE);
        blocker.exec("DROP TRIGGER refuse");
    }
    const auto retried = importTrackFile(formats_test::shippedTrackFile(), nullptr);
    ASSERT_FALSE(retried.problem) << retried.problem->message;
    // The failed attempt left no note behind, so the retry makes a new activity, the second beside
    // the first run.
    EXPECT_FALSE(retried.tracks[0].alreadyImported);
    EXPECT_EQ(activities().size(), 2u);
}

TEST_F(TrackImportTest, NamesFilesThatCannotBeRead) {
    const auto missing = importTrackFile(environment.dataDirectory() / "nothing.gpx", nullptr);
    ASSERT_TRUE(missing.problem);
    // A missing path and a folder each get their own fixed message.
    EXPECT_EQ(missing.problem->message, "there is no such file");
    const auto folder = importTrackFile(environment.dataDirectory(), nullptr);
    ASSERT_TRUE(folder.problem);
    EXPECT_EQ(folder.problem->message, "it is a folder");
}

}  // namespace
