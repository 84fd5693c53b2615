/*
 * Exercises the audio feedback scheduler as a recorder drives it. Each test writes the profile's
 * feedback setting and element list, builds a context, hub and scheduler with makeScheduler, and
 * then either changes state (enterState also posts the button notification) or changes the
 * activity's totals (progress posts the stats notification). heard() then returns the clips spoken
 * since its last call. The static helpers that speak one snapshot, one element or the sample
 * values are called directly, with no scheduler at all.
 */
#include "feedback/activity_audio_feedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "feedback_test_support.h"
#include "platform/date_format.h"
#include "stats/race_against_real_time_stats.h"

namespace {

using feedback_test::FeedbackTest;

// Short names for the activity states the tests move the context through; kReady is the empty
// state a freshly loaded activity sits in before recording.
constexpr std::int64_t kWaiting = SMActivity::kStateWaitingOnGps;
constexpr std::int64_t kReady = SMActivity::kStateEmpty;
constexpr std::int64_t kRecording = SMActivity::kStateRecording;
constexpr std::int64_t kPaused = SMActivity::kStatePaused;
constexpr std::int64_t kStopRequested = SMActivity::kStateSoftStop;

// --- state phrases ---

TEST_F(FeedbackTest, SpeaksAPhraseForEachNewStateAndTheSummaryWhenTheRecordingEnds) {
    // Setting 1 gives state phrases only, and elements "6" limit the closing summary to elapsed
    // time, so each expected line stays short.
    configure(1, "6");
    // Starting in the GPS-wait state makes the first step, to ready, a real change that still
    // speaks nothing.
    makeScheduler(kWaiting);
    struct Step {
        std::int64_t state;
        const char* said;
    } const steps[] = {
        {kReady, ""},
        {kRecording, "activity_started"},
        {kPaused, "activity_paused"},
        {kPaused, ""},
        {kRecording, "activity_resumed"},
        {kStopRequested, ""},
        {kRecording, "activity_started"},
        {kWaiting, "activity_completed elapsed_time 1 minute 15 second space"},
        {kWaiting, ""},
    };
    // The 75 s that the completion summary reads back are spoken as 1 minute 15 second.
    activity->setDuration(75);
    for (const auto& step : steps) {
        enterState(step.state);
        // heard() plays the queue to its end, so each step is checked against only the clips its
        // own state change started.
        EXPECT_EQ(heard(), step.said) << "entering state " << step.state;
        // lastState follows every entered state, including the silent ones and the repeated pause.
        EXPECT_EQ(feedback->lastState(), step.state);
    }
}

// Setting 0 speaks nothing, 1 speaks the state phrases only, and 2 adds a summary every minute.
TEST_F(FeedbackTest, FeedbackSettingSilencesPhrasesOrSummaries) {
    struct Case {
        int setting;
        const char* said;
    } const cases[] = {
        {0, ""},
        {1, "activity_started activity_paused"},
        {2, "activity_started elapsed_time 1 minute 1 second space activity_paused"},
    };
    for (const auto& c : cases) {
        configure(c.setting, "6");
        makeScheduler(kReady);
        enterState(kRecording);
        // 61 s passes the first minute mark, so only setting 2 speaks a summary, of 1 minute 1
        // second.
        progress(0.5, 61);
        enterState(kPaused);
        // 200 s would pass more minute marks, but the context is paused, so no summary follows.
        progress(0.5, 200);
        EXPECT_EQ(heard(), c.said) << "audio_feedback " << c.setting;
        EXPECT_EQ(feedback->audiofeedsetting(), c.setting);
    }
}

// A stored setting that is empty or not a number speaks nothing, even after an hour and a
// kilometre that would pass every mark.
TEST_F(FeedbackTest, AnEmptyOrUnreadableSettingIsSilent) {
    for (const char* stored : {"", "often"}) {
        setPreference(SMDefaults::kAudioFeedback, stored);
        setPreference(SMDefaults::kAudioFeedbackElements, "6");
        makeScheduler(kReady);
        enterState(kRecording);
        progress(1, 3600);
        EXPECT_EQ(heard(), "") << "audio_feedback \"" << stored << "\"";
    }
}

// --- periodic summaries ---

struct Step {
    // The totals one progress call reports, and whether exactly one summary must follow that call.
    double kmDistance;
    double duration;
    bool due;
};

// Settings 10, 8, 2 and 7 are the kilometre, quarter-kilometre, minute and ten-minute cases named
// below; setting 10 with distance unit "0" counts miles. In the minute case the summary at 125 s
// moves the next mark to 185 s, so 184 s is still not due.
TEST_F(FeedbackTest, PeriodicSummariesComeDueFromWhereTheLastOneWasSpoken) {
    struct Case {
        const char* name;
        const char* distanceUnit;
        int setting;
        std::vector<Step> steps;
    } const cases[] = {
        // Marks move to the distance reached, so a late summary delays the next one.
        {"every kilometre",
         "1",
         10,
         {{0.5, 0, false},
          {1.03, 0, true},
          {2.02, 0, false},
          {2.05, 0, true},
          {3.04, 0, false},
          {3.05, 0, true}}},
        {"every quarter kilometre", "1", 8, {{0.24, 0, false}, {0.25, 0, true}, {0.49, 0, false}}},
        // 1.60934424 km to the mile.
        {"every mile",
         "0",
         10,
         {{1.60, 0, false}, {1.61, 0, true}, {3.21, 0, false}, {3.22, 0, true}}},
        {"every minute",
         "1",
         2,
         {{0, 59, false},
          {0, 60, true},
          {0, 119, false},
          {0, 125, true},
          {0, 184, false},
          {0, 185, true}}},
        {"every ten minutes", "1", 7, {{5, 599, false}, {5, 600, true}}},
    };
    for (const auto& c : cases) {
        // The distance unit is written before the scheduler is built, so the mile case measures
        // its marks in miles.
        setPreference("distance_unit", c.distanceUnit);
        configure(c.setting);
        makeScheduler(kRecording);
        for (const auto& step : c.steps) {
            progress(step.kmDistance, step.duration);
            // summaries() counts elapsed_time clips, and the default elements hold element 6 once,
            // so each summary counts as one.
            EXPECT_EQ(summaries(heard()), step.due ? 1 : 0)
                << c.name << " at " << step.kmDistance << " km, " << step.duration << " s";
        }
    }
}

TEST_F(FeedbackTest, NoPeriodicSummaryUnlessRecording) {
    configure(2);
    makeScheduler(kRecording);
    for (const std::int64_t state : {kReady, kPaused, kStopRequested}) {
        // The state changes without the button notification, so only the stats post from progress
        // reaches the scheduler.
        context->updateActivityState(state);
        progress(1, 600);
        EXPECT_EQ(summaries(heard()), 0) << "state " << state;
    }
    context->updateActivityState(kRecording);
    // Ten minutes arrive in one update, yet only one summary is spoken, not one per minute mark
    // passed.
    progress(1, 600);
    EXPECT_EQ(summaries(heard()), 1);
}

TEST_F(FeedbackTest, ASecondSchedulerTakesTheMarksFromItsOwnActivity) {
    configure(10);
    makeScheduler(kRecording);
    progress(1.03, 0);
    ASSERT_EQ(summaries(heard()), 1);

    // A restored activity already 5 km long: the next kilometre is due at 6 km.
    makeScheduler(kRecording, true, 5.0, 0);
    // 5.5 km is only half a kilometre past the restored 5 km.
    progress(5.5, 0);
    EXPECT_EQ(summaries(heard()), 0);
    progress(6.0, 0);
    EXPECT_EQ(summaries(heard()), 1);
}

TEST_F(FeedbackTest, ANewActivityAfterASaveGetsItsSummariesFromTheStart) {
    // Each setting is checked on its own: distance marks with 10 and time marks with 6.
    for (const int setting : {10, 6}) {  // every kilometre, every five minutes
        configure(setting);
        makeScheduler(kRecording);
        progress(1.03, 1800);
        ASSERT_EQ(summaries(heard()), 1) << "setting " << setting;
        enterState(kWaiting);
        // Drops the completion phrase and summary, so the checks below count only the new
        // activity's clips.
        heard();

        // The same context and scheduler receive the next activity. If the marks stayed at 1.03 km
        // or 1800 s, the summary expected at 1.0 km or 300 s below would not come.
        loadNewActivity();
        enterState(kReady);
        enterState(kRecording);
        // The zero totals come first, as a recorder copies them right after the start.
        progress(0, 0);
        progress(0.99, 299);
        EXPECT_EQ(summaries(heard()), 0) << "setting " << setting;
        progress(1.0, 300);
        EXPECT_EQ(summaries(heard()), 1) << "setting " << setting;
    }
}

TEST_F(FeedbackTest, NoActivityNoPeriodicSummary) {
    configure(2);
    // The context holds no activity, so a stats post has no totals to schedule from, and the
    // snapshot's distance stays zero.
    makeScheduler(kRecording, false);
    platform::env().notifications->post(kActivityStatsUpdateNotification);
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(feedback->loadAudioStatsSnapshot().distance, 0.0f);
}

// --- snapshot ---

TEST_F(FeedbackTest, SnapshotReadsTheHubTheActivityAndTheLocalTimeOfDay) {
    // Both units are kilometres and metres (1) when the context is built; the later change to 0
    // must not reach the snapshot.
    setPreference("distance_unit", "1");
    setPreference("height_unit", "1");
    configure(1);
    makeScheduler(kRecording, true, 4.2, 1500);
    activity->setBurned(321);
    // Six samples 5 s apart, each 15 m plus one more than the last to the next, climbing 3 m each,
    // give the hub non-zero speeds and a climb to report.
    for (int i = 0; i < 6; ++i) {
        addSample({.time = i * 5.0, .distanceToNext = 15.0 + i, .altitude = 400.0 + i * 3});
    }
    auto& metrics = hub->usersCurrentMetrics();
    passAt(metrics, 30);
    ASSERT_GT(metrics.statAverageSpeed(), 0);
    ASSERT_GT(metrics.statCurrentSpeed(), 0);
    // The profile's units change during the recording; the statistics keep the context's.
    setPreference("distance_unit", "0");
    setPreference("height_unit", "0");
    // The device zone is changed only around the snapshot read, because clocktime is the seconds
    // since local midnight.
    platform::date_format::setDeviceTimeZone("Asia/Kolkata");
    const auto snapshot = feedback->loadAudioStatsSnapshot();
    platform::date_format::setDeviceTimeZone("");

    // Pace, speed, climb and maxima come straight from the hub's current metrics; calories,
    // distance and elapsed time come from the activity.
    EXPECT_EQ(snapshot.averagePace, metrics.statAveragePace());
    EXPECT_EQ(snapshot.averageSpeed, metrics.statAverageSpeed());
    EXPECT_EQ(snapshot.currentPace, metrics.statCurrentPace());
    EXPECT_EQ(snapshot.currentSpeed, metrics.statCurrentSpeed());
    EXPECT_EQ(snapshot.climbed, metrics.statClimbed());
    EXPECT_EQ(snapshot.maximumPace, metrics.statMaxPace());
    EXPECT_EQ(snapshot.maximumSpeed, metrics.statMaxSpeed());
    EXPECT_EQ(snapshot.caloriesBurnt, 321.0f);
    EXPECT_FLOAT_EQ(snapshot.distance, 4.2f);
    EXPECT_EQ(snapshot.elapsedTime, 1500.0f);
    // 1'700'000'000 is 22:13:20 UTC, 03:43:20 in India.
    EXPECT_EQ(snapshot.clocktime, 3 * 3600 + 43 * 60 + 20);
    EXPECT_EQ(snapshot.currentDistanceUnit, 1);
    EXPECT_EQ(snapshot.currentAltitudeUnit, 1);
    // No race workout was started, so the snapshot carries no race.
    EXPECT_FALSE(snapshot.raceAgainst);
}

// --- summaries of a snapshot ---

SMAudioStatsSnapshot sampleSnapshot() {
    // The values are chosen so each element has a known phrase. A pace of 330 s is read as 5
    // minutes 30 second, 1503 s as 20 5 minutes 3 second, and 5.26 km as 5 point 3.
    SMAudioStatsSnapshot snapshot;
    snapshot.averagePace = 330;
    snapshot.averageSpeed = 10.9f;
    snapshot.caloriesBurnt = 412;
    snapshot.currentPace = 300;
    snapshot.currentSpeed = 12;
    snapshot.distance = 5.26f;
    snapshot.elapsedTime = 1503;
    snapshot.climbed = 120;
    snapshot.clocktime = 7 * 3600 + 5 * 60;
    snapshot.maximumPace = 240;
    snapshot.maximumSpeed = 15;
    return snapshot;
}

// The statistic titles in a line of clips, in order.
std::string titles(const std::string& line) {
    // Numbers and unit clips are dropped and only titles are kept, in the order they were spoken,
    // duplicates included.
    static const std::set<std::string> known = {
        "average_pace", "average_speed", "calories_burned", "current_pace", "current_speed",
        "distance",     "elapsed_time",  "climbed",         "clock",        "maxpace",
        "maxspeed",     "ahead_by",      "behind_by"};
    std::string result;
    std::istringstream clips(line);
    for (std::string clip; clips >> clip;) {
        if (known.contains(clip)) result += (result.empty() ? "" : " ") + clip;
    }
    return result;
}

// Elements are colon-separated indices. A repeated index is spoken twice, empty fields are
// skipped, and the unknown indices 7, 8, 9, 14, -1 and "x" speak nothing.
TEST_F(FeedbackTest, SummarySpeaksTheChosenElementsInOrder) {
    struct Case {
        const char* elements;
        const char* titles;
    } const cases[] = {
        {"5:6:2:1:0", "distance elapsed_time calories_burned average_speed average_pace"},
        {"12:13:3:4:10:11", "maxpace maxspeed current_pace current_speed climbed clock"},
        {"6:6", "elapsed_time elapsed_time"},
        {"5::6", "distance elapsed_time"},
        {":1:", "average_speed"},
        {"7:8:9:14:-1:x", ""},
        {"", ""},
    };
    int finished = 0;
    // Counts the player's finished posts, one per summary played.
    auto observer = platform::env().notifications->addObserver(kAudioFilesFinishedAfterPlay,
                                                               [&](const auto&) { ++finished; });
    setPreference(SMDefaults::kAudioFeedback, "6");
    for (const auto& c : cases) {
        setPreference(SMDefaults::kAudioFeedbackElements, c.elements);
        const int finishedBefore = finished;
        // The static call needs no scheduler; only the elements preference changes from case to
        // case.
        SMActivityAudioFeedback::speakSummaryWithoutAction(sampleSnapshot());
        EXPECT_EQ(titles(heard()), c.titles) << "elements \"" << c.elements << "\"";
        // Even a summary with no elements runs the player once, so anything waiting on the
        // finished post is still released.
        EXPECT_EQ(finished, finishedBefore + 1) << "the player is started even for nothing";
    }
}

// The units come from the snapshot's own fields, not from the profile.
TEST_F(FeedbackTest, EachElementIsReadInTheSnapshotsUnits) {
    enum { kMiles = 0, kKilometres = 1 };
    enum { kMetres = 0, kFeet = 1 };
    struct Case {
        int distanceUnit;
        int altitudeUnit;
        int element;
        const char* said;
    } const cases[] = {
        {kKilometres, kMetres, 0, "average_pace 5 minutes 30 second min_per_km space"},
        {kMiles, kMetres, 0, "average_pace 5 minutes 30 second min_per_mile space"},
        {kKilometres, kMetres, 1, "average_speed 10 point 9 km_per_hr space"},
        {kMiles, kMetres, 1, "average_speed 10 point 9 mph space"},
        {kKilometres, kMetres, 2, "calories_burned 4 hundred and 12 space"},
        {kMiles, kMetres, 3, "current_pace 5 minutes min_per_mile space"},
        {kKilometres, kMetres, 4, "current_speed 12 km_per_hr space"},
        {kKilometres, kMetres, 5, "distance 5 point 3 kilometers space"},
        // 5.26 km is 3.27 miles: kilometres are divided into miles, not multiplied.
        {kMiles, kMetres, 5, "distance 3 point 3 miles space"},
        {kKilometres, kMetres, 6, "elapsed_time 20 5 minutes 3 second space"},
        {kKilometres, kMetres, 10, "climbed 1 hundred and 20 meters space"},
        {kKilometres, kFeet, 10, "climbed 1 hundred and 20 feet space"},
        {kMiles, kMetres, 11, "clock 7 0 5 space"},
        {kKilometres, kMetres, 12, "maxpace 4 minutes min_per_km space"},
        {kMiles, kMetres, 13, "maxspeed 15 mph space"},
        {kKilometres, kMetres, 7, ""},
        {kKilometres, kMetres, 9, ""},
        {kKilometres, kMetres, 14, ""},
        {kKilometres, kMetres, -1, ""},
    };
    for (const auto& c : cases) {
        auto snapshot = sampleSnapshot();
        snapshot.currentDistanceUnit = c.distanceUnit;
        snapshot.currentAltitudeUnit = c.altitudeUnit;
        // The shared player is started explicitly after asking for one element, and heard() then
        // plays it through.
        SMActivityAudioFeedback::playAudioElement(snapshot, c.element);
        SMSoundPlayer::getSharedSoundPlayer()->playFile();
        EXPECT_EQ(heard(), c.said) << "element " << c.element << ", distance unit "
                                   << c.distanceUnit << ", altitude unit " << c.altitudeUnit;
    }
}

// Elements "6" make every summary start with elapsed time, followed by the race clip. The lead is
// read to two decimals: -0.35 becomes behind_by distance 0 point 3 5 kilometer.
TEST_F(FeedbackTest, ARaceEndsTheSummaryWithTheLeadOrLag) {
    struct Case {
        bool race;
        int distanceUnit;
        float aheadByDistance;
        const char* said;
    } const cases[] = {
        {true, 1, -0.35f, "behind_by distance 0 point 3 5 kilometer space"},
        // Level with the earlier activity counts as behind.
        {true, 1, 0.0f, "behind_by distance 0 kilometer space"},
        {true, 1, 2.5f, "ahead_by distance 2 point 5 0 kilometers space"},
        {true, 0, 1.2f, "ahead_by distance 1 point 2 0 mile space"},
        {false, 1, 3.0f, ""},
        {true, 1, std::numeric_limits<float>::quiet_NaN(), ""},
    };
    configure(6, "6");
    for (const auto& c : cases) {
        auto snapshot = sampleSnapshot();
        snapshot.raceAgainst = c.race;
        snapshot.currentDistanceUnit = c.distanceUnit;
        snapshot.aheadByDistance = c.aheadByDistance;
        // A time lead is set as well, yet only the distance lead appears in the expected lines.
        snapshot.aheadByTime = -40;
        SMActivityAudioFeedback::speakSummaryWithoutAction(snapshot);
        std::string expected = "elapsed_time 20 5 minutes 3 second space";
        // The race clip is appended only when the case expects one; the NaN lead and the case with
        // no race add nothing.
        if (*c.said != '\0') expected += std::string(" ") + c.said;
        EXPECT_EQ(heard(), expected) << "ahead by " << c.aheadByDistance;
    }
}

// The test feedback speaks fixed sample values in the profile's current units. Only distance is
// converted: 60 km becomes 37.3 miles, read as 30 7 point 3. Speed (10) and climb (556) keep their
// numbers and change only their unit clips.
TEST_F(FeedbackTest, TestFeedbackSpeaksTheSampleValuesInTheCurrentUnits) {
    setPreference(SMDefaults::kAudioFeedbackElements, "5:6:2:1:0:10");
    struct Case {
        const char* distanceUnit;
        const char* heightUnit;
        const char* said;
    } const cases[] = {
        {"1", "0",
         "distance 60 kilometers space elapsed_time 1 hour 40 minutes 12 second space "
         "calories_burned 9 thousand and 40 5 space average_speed 10 km_per_hr space average_pace "
         "1 minute 30 second min_per_km space climbed 5 hundred and 50 6 meters space"},
        // 60 km is 37.28 miles.
        {"0", "1",
         "distance 30 7 point 3 miles space elapsed_time 1 hour 40 minutes 12 second space "
         "calories_burned 9 thousand and 40 5 space average_speed 10 mph space average_pace 1 "
         "minute 30 second min_per_mile space climbed 5 hundred and 50 6 feet space"},
    };
    for (const auto& c : cases) {
        setPreference("distance_unit", c.distanceUnit);
        setPreference("height_unit", c.heightUnit);
        SMActivityAudioFeedback::playTestAudioFeedback();
        EXPECT_EQ(heard(), c.said) << "distance unit " << c.distanceUnit;
    }
}

TEST_F(FeedbackTest, ARaceAgainstARecordedTrackSpeaksTheLagInTheSummary) {
    // The track: 2 km in 600 s, 100 m every 30 s, raced without a goal, so in real time.
    auto track = storedTrack(600, 2);
    storedSegment(track, 0, 600);
    configure(6, "6");  // every five minutes
    startRecording(raceWorkout(track, 0));
    // The scheduler is built only once the race recording has started.
    feedback = std::make_unique<SMActivityAudioFeedback>(context, hub);
    const auto race = hub->raceAgainstRealTimeStats();
    ASSERT_TRUE(race);

    // The user runs 0.65 km in the first five minutes; the track had covered 1 km by then.
    for (int t = 1; t <= 300; ++t) passWith(t, 0.65 * t / 300);
    EXPECT_NEAR(race->aheadByDistance(), -0.35, 1e-4);
    EXPECT_EQ(heard(),
              "elapsed_time 5 minutes space behind_by distance 0 point 3 5 kilometer space");

    const auto snapshot = feedback->loadAudioStatsSnapshot();
    EXPECT_TRUE(snapshot.raceAgainst);
    EXPECT_EQ(snapshot.aheadByDistance, race->aheadByDistance());
    // The snapshot's time lead is the race's lead truncated toward zero to whole seconds.
    EXPECT_EQ(snapshot.aheadByTime, static_cast<int>(std::trunc(race->aheadByTime())));
}

}  // namespace
