/*
 * Gives history tests a data store with one current profile. The constructor fixes the device time
 * zone, creates and saves a profile, records its uuid as the selected profile in the environment's
 * defaults and sets the distance unit preference to 1; the destructor resets the time zone.
 * Helpers then add activity types, completed activities and splits, saving each at once, while at
 * and local convert between dates and local wall-clock text in the fixed zone.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/unit.h"
#include "platform/date_format.h"
#include "platform/test_environment.h"

namespace history_test {

// Summary figures of a stored activity.
struct Figures {
    // Each field defaults to 0, so a test sets only the figures it checks.
    double km = 0;
    double seconds = 0;
    double burned = 0;
    std::int64_t steps = 0;
    double climbed = 0;
    double avgPace = 0;
};

// A store with one current profile, built through the data access objects only, in a fixed
// device time zone (restored afterwards).
class HistoryTest : public ::testing::Test {
  protected:
    explicit HistoryTest(const std::string& timeZone = "UTC") {
        // Set first, so the dates that at and local read and write use this zone from the start.
        platform::date_format::setDeviceTimeZone(timeZone);
        SMProfileDAO profiles;
        profile = profiles.createProfileWithError();
        profiles.saveUpdates();
        // The profile's uuid goes into the defaults under kSelectedProfileKey.
        environment.environment().defaults->setString(SMProfileDAO::kSelectedProfileKey,
                                                      profile->uuid());
        setDistanceUnit(1);
    }
    ~HistoryTest() override { platform::date_format::setDeviceTimeZone(""); }

    // Reuses the profile's preference of that name when one exists, so repeated calls update one
    // preference instead of adding another.
    void setPreference(const std::string& name, const std::string& value) {
        SMProfileDAO profiles;
        auto preference = profile->getPreferenceWithName(name);
        if (!preference) {
            preference = profiles.createPreferenceWithError();
            preference->setName(name);
            profile->addPreferencesObject(preference);
        }
        preference->setValue(value);
        // ASSERT_TRUE can only be used in a function returning void; a failed save is fatal but
        // returns only from this helper, not from the calling test.
        ASSERT_TRUE(profiles.saveUpdates());
    }
    void setDistanceUnit(int unit) {
        setPreference(SMUnit::kDistanceUnitPreference, std::to_string(unit));
    }

    // Types made later are newer; the clock moves a little for each.
    std::shared_ptr<SMActivityType> addType(const std::string& label, bool deleted = false) {
        SMActivityDAO dao;
        auto type = dao.createActivityTypeWithProfile(profile);
        type->setLabel(label);
        type->setDeleted(deleted);
        // With typesMade counting calls, the first type is created at 1,000,060 and the second at
        // 1,000,120, sixty seconds apart.
        type->setCreatedTime(platform::Date(1'000'000.0 + 60.0 * ++typesMade));
        dao.saveUpdates();
        return type;
    }

    // A finished recording started (and created) at `start`.
    std::shared_ptr<SMActivity> addActivity(const std::shared_ptr<SMActivityType>& type,
                                            platform::Date start, const Figures& figures,
                                            const std::string& label = "Run") {
        SMActivityDAO dao;
        auto activity = dao.addActivityWithStartTime(start, type);
        activity->setLabel(label);
        // Every activity made here is marked complete.
        activity->setState(SMActivity::kStateComplete);
        activity->setKmDistance(figures.km);
        activity->setDuration(figures.seconds);
        activity->setBurned(figures.burned);
        activity->setSteps(figures.steps);
        activity->setMetersClimbed(figures.climbed);
        activity->setAvgPace(figures.avgPace);
        dao.saveUpdates();
        return activity;
    }

    // Splits of `unit` numbered 1, 2, 3, ... with these durations.
    std::vector<std::shared_ptr<SMSplits>> addSplits(const std::shared_ptr<SMActivity>& activity,
                                                     int unit,
                                                     const std::vector<std::int64_t>& seconds) {
        // Ordinals start at 1 and follow the order of seconds: {300, 310} gives split 1 of 300 s
        // and split 2 of 310 s.
        std::vector<std::shared_ptr<SMSplits>> splits;
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            splits.push_back(
                addSplit(activity, unit, static_cast<std::int64_t>(i + 1), seconds[i]));
        }
        return splits;
    }
    std::shared_ptr<SMSplits> addSplit(const std::shared_ptr<SMActivity>& activity, int unit,
                                       std::int64_t ordinal, std::int64_t seconds) {
        SMActivityDAO dao;
        // The split's distance holds its ordinal, not a measured distance.
        auto split = dao.createSMSplitWithActivity(activity, nullptr);
        split->setDistance(ordinal);
        split->setDistanceUnit(unit);
        split->setDuration(seconds);
        dao.saveUpdates();
        return split;
    }

    // Local wall-clock time in the device's zone.
    static platform::Date at(const std::string& localTime) {
        auto date = platform::date_format::parse(localTime, "yyyy-MM-dd HH:mm:ss");
        // Text that does not parse fails the test but still returns a default Date, so the caller
        // can go on.
        EXPECT_TRUE(date) << localTime;
        return date.value_or(platform::Date());
    }
    // Formats with the same pattern that at parses.
    std::string local(platform::Date date) const {
        return platform::date_format::format(date, "yyyy-MM-dd HH:mm:ss");
    }

    platform::TestEnvironment environment;
    std::shared_ptr<SMProfile> profile;
    // Counts the types made so far; addType increments it before use.
    int typesMade = 0;
};

}  // namespace history_test
