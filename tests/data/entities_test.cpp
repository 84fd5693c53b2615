/*
 * Checks entity behaviour through the store fixture: unit choices read from the current profile's
 * preferences, activity type icons picked by label, GPS samples stored and read back as location
 * fixes, and how saveActivityTypeWithLabel revives, renames or adds types. Each test builds
 * records with the DAOs, saves or resets the context, then compares what the entities report. The
 * rename path reads three defaults keys (whether names can be edited, the uuid of the type being
 * edited and a last-updated date), so these must be set before the call.
 */
#include <gtest/gtest.h>

#include "data/activity_dao.h"
#include "data/model_migration_helper.h"
#include "data/profile_dao.h"
#include "data/unit.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;

class EntitiesTest : public StoreTest {};

// Each case sets one profile's distance and height preferences and reads both units back. In these
// cases only "1" picks unit 1; a missing, out-of-range ("2", "-1"), empty or non-integer ("1.0")
// value gives unit 0.
TEST_F(EntitiesTest, UnitChoicesOfTheCurrentProfile) {
    struct Case {
        std::optional<std::string> distance;
        std::optional<std::string> height;
        int distanceUnit;
        int altitudeUnit;
    };
    const std::vector<Case> cases = {
        {"1", "1", 1, 1},  {"0", "0", 0, 0},  {std::nullopt, std::nullopt, 0, 0},
        {"2", "-1", 0, 0}, {"", "1.0", 0, 0},
    };
    EXPECT_EQ(SMUnit::getCurrentDistanceUnit(), 0) << "no profile at all";
    SMProfileDAO dao;
    auto profile = dao.createProfileWithError();
    for (const auto& c : cases) {
        // Deleting the previous case's preferences first means each case holds only the values it
        // lists, and a nullopt leaves that preference absent.
        for (const auto& preference : profile->preferences()) context()->deleteObject(preference);
        for (const auto& [name, value] : {std::pair{SMUnit::kDistanceUnitPreference, c.distance},
                                          std::pair{SMUnit::kHeightUnitPreference, c.height}}) {
            if (!value) continue;
            auto preference = dao.createPreferenceWithError();
            preference->setName(std::string(name));
            preference->setValue(*value);
            profile->addPreferencesObject(preference);
        }
        ASSERT_TRUE(dao.saveUpdates());
        EXPECT_EQ(SMUnit::getCurrentDistanceUnit(), c.distanceUnit) << c.distance.value_or("none");
        EXPECT_EQ(SMUnit::getCurrentAltitudeUnit(), c.altitudeUnit) << c.height.value_or("none");
    }
}

// Labels match regardless of case ("cYcLiNg" finds cycling) but not regardless of spaces: "Running
// " with a trailing space, an unknown label and no label all give the other icon.
TEST_F(EntitiesTest, ActivityTypeIconsByLabel) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"Running", "activitytype.icon.running"}, {"cYcLiNg", "activitytype.icon.cycling"},
        {"WALKING", "activitytype.icon.walking"}, {"Running ", "activitytype.icon.other"},
        {"Swimming", "activitytype.icon.other"},  {std::nullopt, "activitytype.icon.other"},
    };
    auto type = SMActivityDAO().createActivityTypeWithProfile(nullptr);
    for (const auto& [label, key] : cases) {
        type->setLabel(label);
        EXPECT_EQ(type->getIcon(), platform::localizedString(key)) << label.value_or("none");
    }
}

TEST_F(EntitiesTest, SampleConvertsToAndFromAFix) {
    SMActivityDAO dao;
    // The fields are latitude, longitude, altitude, horizontal accuracy, vertical accuracy and
    // timestamp, as the checks read them back; the half-second timestamp shows fractions survive.
    const platform::Location fix{47.5, -8.25, 512.5, 4.5, 9.5, platform::Date(1'700'000'123.5)};
    auto sample = dao.addGPSDataToActivity(nullptr, nullptr, fix, 3);
    // Resetting the context drops the in-memory sample, so findGPSDataByUuid reads it from the
    // store.
    context()->reset();
    auto reread = dao.findGPSDataByUuid(sample->uuid())->getCLLocation();
    EXPECT_DOUBLE_EQ(reread.latitude, fix.latitude);
    EXPECT_DOUBLE_EQ(reread.longitude, fix.longitude);
    EXPECT_DOUBLE_EQ(reread.altitude, fix.altitude);
    EXPECT_DOUBLE_EQ(reread.horizontalAccuracy, fix.horizontalAccuracy);
    EXPECT_DOUBLE_EQ(reread.verticalAccuracy, fix.verticalAccuracy);
    EXPECT_EQ(reread.timestamp, fix.timestamp);
}

// Covers each path in turn: a deleted type whose label matches regardless of case is revived, the
// type named in the defaults is renamed, and otherwise a new type is added.
TEST_F(EntitiesTest, AddingAnActivityTypeRevivesRenamesOrAdds) {
    SMActivityDAO dao;
    auto profile = SMProfileDAO().createProfileWithError();
    auto running = dao.createActivityTypeWithProfile(profile);
    running->setLabel("Running");
    running->setDeleted(true);
    auto cycling = dao.createActivityTypeWithProfile(profile);
    cycling->setLabel("Cycling");
    auto ride = dao.addActivityWithStartTime(platform::Date(10), cycling);

    environment.clock().advance(10);
    EXPECT_EQ(dao.saveActivityTypeWithLabel("running", profile), running);
    EXPECT_FALSE(running->deleted());
    EXPECT_EQ(running->label(), "Running") << "the existing label is kept";
    EXPECT_EQ(running->lastUpdatedTime(), environment.clock().now());

    // With editing allowed and cycling's uuid in the defaults, the call renames, taking
    // lastUpdatedTime from the defaults date (42) rather than the clock.
    auto& defaults = *environment.environment().defaults;
    defaults.setBool(SMActivityDAO::kCanEditNameKey, true);
    defaults.setString(SMActivityDAO::kActivityUuidKey, cycling->uuid());
    defaults.setDate(SMActivityDAO::kLastUpdatedKey, platform::Date(42));
    auto renamed = dao.saveActivityTypeWithLabel("Biking", profile);
    EXPECT_EQ(renamed->label(), "Biking");
    EXPECT_EQ(renamed->lastUpdatedTime(), platform::Date(42));
    EXPECT_TRUE(cycling->isDeleted());
    // Three stored rows at the end show the rename leaves no extra row behind.
    EXPECT_EQ(ride->activityType(), renamed) << "the activities keep a type";

    defaults.setBool(SMActivityDAO::kCanEditNameKey, false);
    auto added = dao.saveActivityTypeWithLabel("Hiking", profile);
    std::vector<std::string> labels;
    for (const auto& type : dao.getActivityTypesListWithProfile(profile))
        labels.push_back(*type->label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Running", "Biking", "Hiking"}));
    EXPECT_EQ(storedRowCount("SMActivityType"), 3);
}

// Adding or renaming never leaves two types of one name: the type that already has the name
// comes back, whether it was made before or after the renamed one and in whatever script.
TEST_F(EntitiesTest, ActivityTypeNamesStayUniqueWhateverTheOrderOrCase) {
    // renamed indexes the type being edited, or is empty for a plain add; revived indexes the type
    // the call must return.
    struct Case {
        const char* name;
        std::vector<std::string> labels;  // made in this order
        std::optional<std::size_t> renamed;
        std::string entered;
        std::size_t revived;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"renamed to the name of a later type",
         {"Cycling", "Walking"},
         0,
         "WALKING",
         1,
         {"Cycling", "Walking"}},
        {"renamed to the name of an earlier type",
         {"Walking", "Cycling"},
         1,
         "walking",
         0,
         {"Walking", "Cycling"}},
        {"added in another case outside ASCII",
         {"über", "Ski"},
         std::nullopt,
         "ÜBER",
         0,
         {"über", "Ski"}},
        {"renamed in another case outside ASCII", {"Ski", "Élan"}, 0, "élan", 1, {"Ski", "Élan"}},
    };
    SMActivityDAO dao;
    auto& defaults = *environment.environment().defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = SMProfileDAO().createProfileWithError();
        std::vector<std::shared_ptr<SMActivityType>> made;
        // Every type starts deleted, so the returned one must also be revived; the clock step
        // gives each type its own creation time.
        for (const auto& label : c.labels) {
            made.push_back(dao.createActivityTypeWithProfile(profile));
            made.back()->setLabel(label);
            made.back()->setDeleted(true);
            environment.clock().advance(1);
        }
        ASSERT_TRUE(dao.saveUpdates(nullptr));
        defaults.setBool(SMActivityDAO::kCanEditNameKey, c.renamed.has_value());
        if (c.renamed)
            defaults.setString(SMActivityDAO::kActivityUuidKey, made[*c.renamed]->uuid());

        // In the first case Cycling is renamed to "WALKING"; the later Walking type comes back
        // instead and keeps its label.
        EXPECT_EQ(dao.saveActivityTypeWithLabel(c.entered, profile), made[c.revived]);
        EXPECT_FALSE(made[c.revived]->deleted());
        std::vector<std::string> labels;
        for (const auto& type : dao.getActivityTypesListWithProfile(profile))
            labels.push_back(type->label().value_or(""));
        EXPECT_EQ(labels, c.expected);
    }
}

}  // namespace
