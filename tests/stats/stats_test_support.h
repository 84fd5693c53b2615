/*
 * A test fixture for statistics code. SetUp creates and saves one profile and a running activity
 * type. A test then builds a real-time context with makeContext and starts an activity on it with
 * startActivity. It feeds in GPS samples and evaluation passes at times given as seconds after the
 * fixed start. The open activity and segment are kept in fields, so addSample and pauseAndResume
 * act on whatever startActivity or the last pauseAndResume opened; startActivity must therefore
 * run first. setPreference writes one named preference on the profile and saves it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "platform/environment.h"
#include "platform/test_environment.h"
#include "stats/general_real_time_metrics.h"
#include "stats/real_time_context.h"

namespace stats_test {

// A store with one profile and its running type, and a recording in progress built on it:
// times are seconds after the activity's start.
class StatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        profile = SMProfileDAO().createProfileWithError();
        profile->setEmail("runner@example.org");
        profile->setWeight(70);
        running = dao.createActivityTypeWithProfile(profile);
        running->setLabel("Running");
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs against a
        // store that failed to save.
        ASSERT_TRUE(dao.saveUpdates(nullptr));
    }

    void setPreference(const std::string& name, const std::string& value) {
        auto preference = profile->getPreferenceWithName(name);
        // The lookup by name comes first, so repeated calls change one record instead of adding a
        // second record with the same name.
        if (!preference) {
            preference = SMProfileDAO().createPreferenceWithError();
            preference->setName(name);
            preference->setParentProfile(profile);
        }
        preference->setValue(value);
        // ASSERT_TRUE in a void helper only returns from the helper; the calling test keeps
        // running unless it checks HasFatalFailure.
        ASSERT_TRUE(dao.saveUpdates(nullptr));
    }

    // For example, at(90) is the fixed start plus 90 seconds, and negative values give times
    // before the start.
    platform::Date at(double seconds) const { return start.dateByAddingTimeInterval(seconds); }

    std::shared_ptr<SMRealTimeContext> makeContext(std::shared_ptr<SMWorkout> workout = nullptr) {
        return std::make_shared<SMRealTimeContext>(SMActivityConfiguration(running, workout));
    }

    // A new activity with its first segment opened at `at(segmentStart)`, loaded into `context`
    // in the recording state.
    void startActivity(SMRealTimeContext& context, double segmentStart = 0) {
        // The activity and its first segment both begin at at(segmentStart), so a nonzero value
        // shifts the whole activity and not just its segment.
        activity = dao.addActivityWithStartTime(at(segmentStart), running);
        segment = dao.addTimedSegmentWithStartTime(at(segmentStart), activity);
        context.loadWithActivity(activity, segment, std::nullopt);
        context.updateActivityState(SMActivity::kStateRecording);
    }

    // Closes the open segment at `at(end)` and opens the next at `at(resume)`.
    void pauseAndResume(SMRealTimeContext& context, double end, double resume) {
        segment->setEndTime(at(end));
        segment->setState(4);
        // The new segment replaces the field, so later addSample calls attach their fixes to the
        // resumed part.
        segment = dao.addTimedSegmentWithStartTime(at(resume), activity);
        context.updateWithTimedSegment(segment, context.currentLocation());
    }

    // Only time must be given; accuracy and altitude default to 5, 10 and 400, so a test sets just
    // the values it examines.
    struct Sample {
        double time;
        double distanceToNext = 0;
        double horizontalAccuracy = 5;
        double altitude = 400;
        double verticalAccuracy = 10;
    };
    std::shared_ptr<SMGPSData> addSample(const Sample& sample) {
        // Every fix has the same latitude and longitude, so any distance a test needs comes only
        // from distanceToNext, passed next to the fix.
        platform::Location fix{47.0,
                               8.5,
                               sample.altitude,
                               sample.horizontalAccuracy,
                               sample.verticalAccuracy,
                               at(sample.time)};
        return dao.addGPSDataToActivity(activity, segment, fix, sample.distanceToNext);
    }

    // One pass evaluated at `at(seconds)`.
    void passAt(SMGeneralRealTimeMetrics& metrics, double seconds) {
        // The time is set before the recalculation, so the pass is evaluated at at(seconds) rather
        // than at the environment clock.
        metrics.setCurrentTime(at(seconds));
        metrics.triggerRecalculationOfStats();
    }

    // Members initialise in declaration order, so the environment exists before start reads its
    // clock.
    platform::TestEnvironment environment;
    const platform::Date start = environment.clock().now();
    SMActivityDAO dao;
    std::shared_ptr<SMProfile> profile;
    std::shared_ptr<SMActivityType> running;
    std::shared_ptr<SMActivity> activity;
    std::shared_ptr<SMTimedSegment> segment;
};

}  // namespace stats_test
