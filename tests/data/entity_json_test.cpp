/*
 * Tests the JSON form of stored entities: SMJSONWriter writes a record either in full or, in
 * entity mode, as a brief form of identity, type code and deleted flag, and updateWithDictionary
 * reads a full form back into a record. The fixture's insert gives each record a uuid and fixed
 * created and updated times, and populatedGraph links one record of each entity to its owners, so
 * tests can compare member sets, value shapes and round trips. Date text from formatJsonDate and
 * parseJsonDate is checked on its own, as is the rule that a rejected update leaves the record
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "data/activity.h"
#include "data/activity_meta.h"
#include "data/activity_type.h"
#include "data/custom_goal.h"
#include "data/entity_json.h"
#include "data/gps_data.h"
#include "data/interval_training.h"
#include "data/json_writer.h"
#include "data/pace_interval.h"
#include "data/photo.h"
#include "data/preferences.h"
#include "data/profile.h"
#include "data/race_against.h"
#include "data/splits.h"
#include "data/timed_segment.h"
#include "data/uuid.h"
#include "data/workout.h"
#include "store_test_support.h"

namespace {

using data_test::StoreTest;
using nlohmann::json;
using Record = std::shared_ptr<data::ManagedObject>;

// 2010-08-08T02:29:27.125Z: a time with milliseconds a double holds exactly.
constexpr double kWhen = 1281234567.125;

// Member names go into a set so forms are compared without regard to member order.
std::set<std::string> keysOf(const json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.insert(key);
    return keys;
}

// entityMode false gives the full form, true the brief one; on failure the test is marked failed
// and an empty string is returned, which then fails the caller's parse.
std::string write(const Record& record, bool entityMode = false) {
    SMJSONWriter writer;
    writer.setEntityMode(entityMode);
    std::string error;
    const auto text = writer.stringWithObject(
        SMJSONValue(std::shared_ptr<const data::ManagedObject>(record)), &error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

class EntityJsonTest : public StoreTest {
  protected:
    // lastUpdatedTime is 60.5 seconds after createdTime, so the two write as different texts and a
    // swap between them would show.
    template <class T>
    std::shared_ptr<T> insert(double created = kWhen) {
        auto record = context()->insertNewObject<T>();
        record->setUuid(SMUUID::GetUUID());
        record->setCreatedTime(platform::Date(created));
        record->setLastUpdatedTime(platform::Date(created + 60.5));
        record->setDeleted(false);
        return record;
    }

    // One record of every entity with a JSON form, every attribute and owner set.
    std::vector<Record> populatedGraph() {
        auto profile = insert<SMProfile>();
        profile->setLabel(std::string("Ann"));
        profile->setEmail(std::string("ann@example.org"));
        // The password holds double quotes, so the written text must escape them.
        profile->setPassword(std::string("s3cret \"quoted\""));
        profile->setSex(2);
        profile->setWeight(61.5);
        profile->setHeight(170);
        auto preference = insert<SMPreferences>();
        preference->setName(std::string("audio_feedback"));
        preference->setValue(std::string("6"));
        preference->setParentProfile(profile);
        auto type = insert<SMActivityType>();
        type->setLabel(std::string("Running"));
        type->setParentProfile(profile);
        // This is the one deleted record, so the brief forms check both values of deleted.
        type->setDeleted(true);
        auto workout = insert<SMWorkout>();
        workout->setLabel(std::string("Race"));
        workout->setType(1);
        workout->setParentProfile(profile);
        auto activity = insert<SMActivity>();
        activity->setLabel(std::string("Morning run"));
        activity->setStartTime(platform::Date(kWhen));
        activity->setEndTime(platform::Date(kWhen + 1800.25));
        activity->setState(4);
        activity->setDuration(1790);
        activity->setKmDistance(5.25);
        activity->setAvgPace(341);
        activity->setMetersClimbed(12.5);
        activity->setBurned(402.75);
        activity->setSteps(17);
        activity->setManual(true);
        activity->setShare(false);
        activity->setActivityType(type);
        activity->setParentProfile(profile);
        activity->setWorkout(workout);
        auto segment = insert<SMTimedSegment>();
        segment->setStartTime(platform::Date(kWhen));
        segment->setEndTime(platform::Date(kWhen + 900));
        segment->setState(4);
        segment->setActivity(activity);
        auto sample = insert<SMGPSData>();
        sample->setLatitude(51.5007125);
        sample->setLongitude(-0.1246375);
        sample->setAltitude(11.5);
        sample->setHorizontalAccuracy(5);
        sample->setVerticalAccuracy(7.5);
        sample->setTimecaptured(platform::Date(kWhen + 1.5));
        sample->setActivity(activity);
        sample->setTimedSegment(segment);
        auto split = insert<SMSplits>();
        split->setDistance(1);
        split->setDistanceUnit(1);
        split->setDuration(338);
        split->setParentActivity(activity);
        split->setGPSData(sample);
        auto photo = insert<SMPhoto>();
        photo->setOrient(0);
        photo->setLocation(sample);
        photo->setParentActivity(activity);
        // The explicit length keeps the bytes after the embedded NUL, which building the string
        // from the literal alone would cut off.
        EXPECT_TRUE(photo->saveData(std::string("\x89PNG\r\n\x1a\n\0bytes", 13)));
        auto training = insert<SMIntervalTraining>();
        training->setWarmuptime(5);
        training->setCooldownTime(2);
        training->setRepeatFreq(3);
        training->setParentWorkout(workout);
        auto interval = insert<SMPaceInterval>();
        interval->setType(1);
        interval->setAmount(0.5);
        interval->setPace(3);
        interval->setRowOrder(2);
        interval->setParentIntervalTraining(training);
        auto goal = insert<SMCustomGoal>();
        goal->setType(0);
        goal->setValue(10.5);
        goal->setParentWorkout(workout);
        auto race = insert<SMRaceAgainst>();
        race->setGoalAheadSeconds(30);
        race->setTrack(activity);
        race->setParentWorkout(workout);
        // Order matters: graph[4] is the activity and graph[6] the workout, as the shape test
        // indexes them.
        return {profile, preference, type,     segment, activity, sample,  workout,
                split,   photo,      training, goal,    race,     interval};
    }
};

TEST_F(EntityJsonTest, FullAndShortFormsCarryTheirMembers) {
    const std::set<std::string> identity = {"uuid", "lastUpdatedTime", "createdTime"};
    auto with = [&](std::set<std::string> more) {
        more.insert(identity.begin(), identity.end());
        return more;
    };
    // Maps entity name to type code and full member set. SMPreferences and SMActivityType carry no
    // type member in full form, the workout-owned entities carry no deleted, and several members
    // are named unlike their setters, such as workoutType, goalType, paceType and warmupTime.
    const std::map<std::string, std::pair<int, std::set<std::string>>> expected = {
        {"SMProfile",
         {1, with({"type", "label", "sex", "weight", "password", "deleted", "height", "email"})}},
        {"SMPreferences", {2, with({"deleted", "name", "profileUuid", "value"})}},
        {"SMActivityType", {3, with({"deleted", "label", "profileUuid"})}},
        {"SMTimedSegment",
         {4, with({"type", "deleted", "endTime", "startTime", "state", "activityUuid"})}},
        {"SMActivity",
         {5, with({"type", "deleted", "kmDistance", "duration", "metersClimbed", "endTime",
                   "avgPace", "state", "manual", "burned", "startTime", "label", "share", "steps",
                   "activitytypeUuid", "profileUuid", "workoutUuid", "subobjectcount"})}},
        {"SMGPSData",
         {6, with({"type", "longitude", "latitude", "verticalAccuracy", "deleted", "timecaptured",
                   "altitude", "horizontalAccuracy", "activityUuid", "timedSegmentUuid"})}},
        {"SMWorkout", {7, with({"type", "label", "workoutType", "profileUuid"})}},
        {"SMSplits",
         {8, with({"type", "deleted", "distance", "duration", "distanceUnit", "activityUuid",
                   "gpsdataUuid"})}},
        {"SMPhoto",
         {9, with({"type", "deleted", "data", "orient", "gpsdataUuid", "activityUuid"})}},
        {"SMIntervalTraining",
         {10, with({"type", "repeatFreq", "cooldownTime", "workoutUuid", "warmupTime"})}},
        {"SMCustomGoal", {11, with({"type", "goalType", "value", "workoutUuid"})}},
        {"SMRaceAgainst",
         {12, with({"type", "goalAheadSeconds", "track_activityUuid", "workoutUuid"})}},
        {"SMPaceInterval",
         {13, with({"type", "amount", "pace", "paceType", "rowOrder", "intervaltrainingUuid"})}},
    };
    const auto graph = populatedGraph();
    // at() throws for an unknown name and each record is a different entity, so equal sizes mean
    // every listed entity is written.
    ASSERT_EQ(graph.size(), expected.size());
    for (const auto& record : graph) {
        SCOPED_TRACE(record->entityName());
        const auto& [code, members] = expected.at(record->entityName());
        const auto full = json::parse(write(record));
        EXPECT_EQ(keysOf(full), members);
        // Only full forms carrying a type member are checked for the code; the brief form below
        // must always carry it.
        if (full.contains("type")) {
            EXPECT_EQ(full["type"], code);
        }
        const auto brief = json::parse(write(record, true));
        auto briefMembers = with({"type", "deleted"});
        // The brief form is identity, type and deleted, plus the sub-object count for an activity.
        if (record->entityKind() == data::EntityKind::Activity)
            briefMembers.insert("subobjectcount");
        EXPECT_EQ(keysOf(brief), briefMembers);
        EXPECT_EQ(brief["type"], code);
        EXPECT_EQ(brief["uuid"], record->uuid());
        EXPECT_EQ(brief["createdTime"], "2010-08-08T02:29:27.125Z");
        // kWhen + 60.5: 02:29:27.125 plus one minute and half a second is 02:30:27.625.
        EXPECT_EQ(brief["lastUpdatedTime"], "2010-08-08T02:30:27.625Z");
        EXPECT_EQ(brief["deleted"], record->deleted());
    }
}

TEST_F(EntityJsonTest, ValuesAreWrittenInTheirAgreedShapes) {
    const auto graph = populatedGraph();
    // Returns the full form of the first record of the kind, or an empty JSON value if there is
    // none.
    auto form = [&](data::EntityKind kind) {
        for (const auto& record : graph) {
            if (record->entityKind() == kind) return json::parse(write(record));
        }
        return json();
    };
    const auto activity = form(data::EntityKind::Activity);
    EXPECT_EQ(activity["manual"], true);
    EXPECT_EQ(activity["share"], false);
    EXPECT_EQ(activity["startTime"], "2010-08-08T02:29:27.125Z");
    // kWhen + 1800.25 seconds is thirty minutes and a quarter second later: 02:59:27.375.
    EXPECT_EQ(activity["endTime"], "2010-08-08T02:59:27.375Z");
    // In the graph the activity owns four sub-objects: the timed segment, the GPS sample, the
    // split and the photo.
    EXPECT_EQ(activity["subobjectcount"], 4);
    EXPECT_EQ(activity["workoutUuid"], graph[6]->uuid());
    EXPECT_EQ(activity["avgPace"].dump(), "341") << "whole numbers have no decimal point";
    EXPECT_EQ(activity["kmDistance"].dump(), "5.25");
    const auto sample = form(data::EntityKind::GPSData);
    // Sample times are integer milliseconds: kWhen + 1.5 is 1281234568.625 seconds, written as
    // 1281234568625.
    EXPECT_EQ(sample["timecaptured"], 1281234568625);
    EXPECT_TRUE(sample["timecaptured"].is_number_integer());
    EXPECT_EQ(form(data::EntityKind::Profile)["password"], "s3cret \"quoted\"");
    // The photo's data member is the base64 text of the bytes saved into its file.
    EXPECT_EQ(form(data::EntityKind::Photo)["data"], "iVBORw0KGgoAYnl0ZQ==");
    EXPECT_EQ(form(data::EntityKind::RaceAgainst)["track_activityUuid"], graph[4]->uuid());
    // Values given through setType and setWarmuptime come out as paceType and warmupTime.
    EXPECT_EQ(form(data::EntityKind::PaceInterval)["paceType"], 1);
    EXPECT_EQ(form(data::EntityKind::IntervalTraining)["warmupTime"], 5);
}

TEST_F(EntityJsonTest, EveryEntityComesBackFromItsJsonForm) {
    const auto graph = populatedGraph();
    // Saving first puts the originals in the store, so the last save shows copies with the same
    // uuids can be stored beside them.
    ASSERT_TRUE(context()->save());
    // Drops owner links (names longer than four letters ending in "Uuid", except
    // track_activityUuid) and the sub-object count before copy and original are compared.
    auto withoutOwners = [](json form) {
        for (auto it = form.begin(); it != form.end();) {
            const std::string& key = it.key();
            const bool owner =
                key.size() > 4 && key.ends_with("Uuid") && key != "track_activityUuid";
            it = owner || key == "subobjectcount" ? form.erase(it) : std::next(it);
        }
        return form;
    };
    for (const auto& original : graph) {
        SCOPED_TRACE(original->entityName());
        const auto text = write(original);
        // Removing the photo's file means the copy's data can only come from the base64 in the
        // text.
        if (original->entityKind() == data::EntityKind::Photo) {
            std::filesystem::remove(*std::static_pointer_cast<SMPhoto>(original)->dataFile());
        }
        auto copy = context()->insertNewObject(original->entityKind());
        std::string error;
        ASSERT_TRUE(copy->updateWithDictionary(json::parse(text), &error)) << error;
        EXPECT_EQ(withoutOwners(*copy->proxyForJson()), withoutOwners(*original->proxyForJson()));
        // Besides the JSON forms, the attributes all entities share are compared slot by slot
        // through valueAt.
        for (std::size_t attribute = 0; attribute < data::kCommonAttributeCount; ++attribute) {
            EXPECT_EQ(copy->valueAt(attribute), original->valueAt(attribute)) << attribute;
        }
    }
    ASSERT_TRUE(context()->save()) << "records read from JSON can share a uuid with stored ones";
}

TEST_F(EntityJsonTest, SampleTimeTravelsAsMilliseconds) {
    auto sample = insert<SMGPSData>();
    // 1.5 seconds is written as 1500 milliseconds, and reading 1500 back gives 1.5 seconds again.
    sample->setTimecaptured(platform::Date(1.5));
    const auto form = json::parse(write(sample));
    EXPECT_EQ(form["timecaptured"].dump(), "1500");
    auto copy = context()->insertNewObject<SMGPSData>();
    ASSERT_TRUE(copy->updateWithDictionary(form));
    EXPECT_EQ(copy->timecaptured(), platform::Date(1.5));
}

TEST_F(EntityJsonTest, ManualDurationIsWrittenInWholeSeconds) {
    auto activity = insert<SMActivity>();
    activity->setManual(true);
    // 90.7 seconds writes as "90": the fraction is cut off, where rounding would give 91.
    activity->setDuration(90.7);
    EXPECT_EQ(json::parse(write(activity))["duration"].dump(), "90");
}

TEST_F(EntityJsonTest, AbsentValuesAndOwnersAreLeftOut) {
    auto workout = insert<SMWorkout>();
    workout->setLabel(std::nullopt);
    auto photo = insert<SMPhoto>();            // no file
    auto interval = insert<SMPaceInterval>();  // no amount, no pace, no training
    const struct {
        Record record;
        std::vector<const char*> missing;
    } cases[] = {
        {workout, {"profileUuid", "label"}},
        {photo, {"data", "gpsdataUuid", "activityUuid"}},
        {interval, {"amount", "pace", "intervaltrainingUuid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record->entityName());
        // Compact and indented output must both leave absent members out rather than writing them
        // as null.
        for (bool humanReadable : {false, true}) {
            SMJSONWriter writer;
            writer.setHumanReadable(humanReadable);
            const auto text = writer.stringWithObject(
                SMJSONValue(std::shared_ptr<const data::ManagedObject>(c.record)));
            ASSERT_TRUE(text);
            // Searching the whole text catches a null anywhere, not just under the listed members.
            EXPECT_EQ(text->find("null"), std::string::npos) << *text;
            const auto form = json::parse(*text);
            for (const char* member : c.missing) EXPECT_FALSE(form.contains(member)) << member;
        }
    }
}

TEST_F(EntityJsonTest, EntityModeCountsTheActivitysSubObjects) {
    auto activity = insert<SMActivity>();
    std::vector<std::shared_ptr<SMTimedSegment>> segments;
    // Two segments, 100 samples shared between them, one photo and three splits: 2 + 100 + 1 + 3 =
    // 106.
    for (int i = 0; i < 2; ++i) {
        segments.push_back(insert<SMTimedSegment>());
        segments.back()->setActivity(activity);
    }
    for (int i = 0; i < 100; ++i) {
        auto sample = insert<SMGPSData>();
        sample->setActivity(activity);
        sample->setTimedSegment(segments[i % 2]);
    }
    insert<SMPhoto>()->setParentActivity(activity);
    for (int i = 0; i < 3; ++i) insert<SMSplits>()->setParentActivity(activity);

    std::string error;
    // JSONFragmentAsEntity writes the array's records in the brief form, which for an activity
    // carries subobjectcount.
    const auto text = SMJSONWriter::JSONFragmentAsEntity(
        SMJSONValue::array({SMJSONValue(std::shared_ptr<const data::ManagedObject>(activity))}),
        &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(json::parse(*text)[0]["subobjectcount"], 106);
}

TEST_F(EntityJsonTest, WriterModesAndUnsupportedRecords) {
    auto type = insert<SMActivityType>();
    type->setLabel(std::string("Running"));
    const auto value = SMJSONValue::object(
        {{"entity", SMJSONValue(std::shared_ptr<const data::ManagedObject>(type))},
         {"n", SMJSONValue(json(nullptr))}});

    SMJSONWriter compact;
    const auto compactText = compact.stringWithObject(value);
    ASSERT_TRUE(compactText);
    EXPECT_NE(compactText->find("\"label\":\"Running\""), std::string::npos) << *compactText;
    // A null given as a plain JSON value is still written; only a record's absent members are left
    // out.
    EXPECT_NE(compactText->find("\"n\":null"), std::string::npos)
        << "only the record's absent members go";
    // Compact output has no space at all here, since no value in it contains one.
    EXPECT_EQ(compactText->find(' '), std::string::npos);

    SMJSONWriter readable;
    readable.setHumanReadable(true);
    const auto readableText = readable.stringWithObject(value);
    ASSERT_TRUE(readableText);
    // Readable output indents by four spaces and puts spaces around the colon, yet parses to the
    // same value as the compact text.
    EXPECT_NE(readableText->find("\n    \"label\" : \"Running\""), std::string::npos)
        << *readableText;
    EXPECT_EQ(json::parse(*readableText), json::parse(*compactText));

    auto note = context()->insertNewObject<SMActivityMeta>();
    std::string error;
    // One unsupported record makes the whole array fail, with an error naming its entity, and its
    // proxyForJson is empty.
    EXPECT_FALSE(compact.stringWithObject(
        SMJSONValue::array(
            {SMJSONValue(json(1)), SMJSONValue(std::shared_ptr<const data::ManagedObject>(note))}),
        &error));
    EXPECT_EQ(error, "JSON serialisation not supported for SMActivityMeta");
    EXPECT_FALSE(note->proxyForJson());
    EXPECT_FALSE(compact.stringWithObject(SMJSONValue(json(std::nan(""))), &error));
}

TEST_F(EntityJsonTest, DatesAsText) {
    // -0.001 writes as the last millisecond of 1969 and 1281234567.1229999 as .123, so
    // milliseconds are rounded to nearest, not cut off; 951782400 is the leap day of 2000.
    const struct {
        double seconds;
        const char* text;
    } written[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1.5, "1970-01-01T00:00:01.500Z"},
        {1272715200, "2010-05-01T12:00:00.000Z"},
        {-0.001, "1969-12-31T23:59:59.999Z"},
        {1281234567.1229999, "2010-08-08T02:29:27.123Z"},
        {951782400, "2000-02-29T00:00:00.000Z"},
    };
    for (const auto& c : written) {
        EXPECT_EQ(data::formatJsonDate(platform::Date(c.seconds)), c.text) << c.seconds;
        const auto back = data::parseJsonDate(c.text);
        ASSERT_TRUE(back) << c.text;
        // The text holds milliseconds only, so reading back may differ by up to half a
        // millisecond.
        EXPECT_NEAR(back->timeIntervalSince1970(), c.seconds, 0.0005) << c.text;
    }
    // A time too large for a four-digit year, or NaN, gives no text.
    EXPECT_FALSE(data::formatJsonDate(platform::Date(1e300)));
    EXPECT_FALSE(data::formatJsonDate(platform::Date(std::nan(""))));

    // Offsets with or without a colon are applied: 14:00 at +0200 and 07:30 at -04:30 are both
    // 12:00 UTC. An offset pushing a time past either end of the four-digit years fails, as do a
    // leap second, 30 February, hour 24 and a space in place of T.
    const struct {
        const char* text;
        std::optional<double> seconds;
    } read[] = {
        {"2010-05-01T12:00:00Z", 1272715200},
        {"2010-05-01T14:00:00.000+0200", 1272715200},
        {"2010-05-01T07:30:00.000-04:30", 1272715200},
        {"2010-05-01T12:00:00.000-0000", 1272715200},
        {"9999-12-31T23:59:59.999Z", 253402300799.999},
        {"9999-12-31T23:59:60.000Z", std::nullopt},  // a leap second past the last writable
        {"9999-12-31T23:59:59.000-00:01", std::nullopt},
        {"0000-01-01T00:00:00.000+00:01", std::nullopt},
        {"2010-02-30T12:00:00.000Z", std::nullopt},
        {"2010-05-01T24:00:00.000Z", std::nullopt},
        {"2010-05-01 12:00:00", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : read) {
        const auto date = data::parseJsonDate(c.text);
        EXPECT_EQ(date.has_value(), c.seconds.has_value()) << c.text;
        if (date && c.seconds) {
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), *c.seconds) << c.text;
        }
    }
}

TEST_F(EntityJsonTest, BadMembersChangeNothing) {
    auto activity = insert<SMActivity>();
    activity->setLabel(std::string("Kept"));
    activity->setKmDistance(3);
    const auto good = json::parse(write(activity));
    const auto before = *activity->proxyForJson();
    const struct {
        const char* member;
        json value;
    } cases[] = {
        {"createdTime", "yesterday"},
        {"kmDistance", "far"},
        {"state", json::array()},
        {"label", 12},
        {"manual", "yes"},
        {"startTime", 1281234567},
    };
    // Each bad member fails the whole update with an error naming it and leaves every attribute as
    // it was, valid members of the same form included; startTime must be date text, not a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        auto bad = good;
        bad[c.member] = c.value;
        std::string error;
        EXPECT_FALSE(activity->updateWithDictionary(bad, &error));
        EXPECT_NE(error.find(c.member), std::string::npos) << error;
        EXPECT_EQ(*activity->proxyForJson(), before);
        EXPECT_EQ(activity->label(), "Kept");
        EXPECT_EQ(activity->kmDistance(), 3);
        EXPECT_EQ(activity->createdTime(), platform::Date(kWhen));
    }
    std::string error;
    // A form that is not an object is rejected.
    EXPECT_FALSE(activity->updateWithDictionary(json::array(), &error));
    auto sample = insert<SMGPSData>();
    // Sample time runs the other way: it must be a number, so the text "1500" is rejected.
    EXPECT_FALSE(sample->updateWithDictionary({{"timecaptured", "1500"}}, &error));
    // Past the four-digit years: such a time could never be written out again.
    EXPECT_FALSE(sample->updateWithDictionary({{"timecaptured", 1e16}}, &error));
    // Like 1e16, this millisecond count lies outside the four-digit years; 253402300799999, the
    // last millisecond of year 9999, is accepted.
    EXPECT_FALSE(sample->updateWithDictionary({{"timecaptured", -62167219200001}}, &error));
    EXPECT_TRUE(sample->updateWithDictionary({{"timecaptured", 253402300799999}}, &error)) << error;
    auto photo = insert<SMPhoto>();
    // Text that is not base64 fails the update, and loadData afterwards gives nothing.
    EXPECT_FALSE(
        photo->updateWithDictionary({{"uuid", photo->uuid()}, {"data", "not base64!"}}, &error));
    EXPECT_FALSE(photo->loadData());
}

TEST_F(EntityJsonTest, PhotoWhoseFileCannotBeWrittenIsLeftAsItWas) {
    auto photo = insert<SMPhoto>();
    photo->setOrient(3);
    ASSERT_TRUE(photo->saveData("old bytes"));
    const auto before = *photo->proxyForJson();
    // A directory is made in the data directory under a fresh uuid, which is then offered as the
    // photo's uuid.
    const std::string directoryInTheWay = SMUUID::GetUUID();
    std::filesystem::create_directory(environment.dataDirectory() / directoryInTheWay);
    // A uuid with a parent-directory step and one naming that directory both fail with an error,
    // leaving the JSON form, orient and old bytes as they were.
    for (const std::string& uuid : {std::string("../escaped"), directoryInTheWay}) {
        SCOPED_TRACE(uuid);
        auto form = before;
        form["uuid"] = uuid;
        form["orient"] = 1;
        form["data"] = "bmV3IGJ5dGVz";  // "new bytes"
        std::string error;
        EXPECT_FALSE(photo->updateWithDictionary(form, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(*photo->proxyForJson(), before);
        EXPECT_EQ(photo->orient(), 3);
        EXPECT_EQ(photo->loadData(), "old bytes");
    }
    // Nothing named escaped is made beside the data directory.
    EXPECT_FALSE(std::filesystem::exists(environment.dataDirectory().parent_path() / "escaped"));

    // With a fresh uuid the same kind of form is accepted, and both the uuid and the file's bytes
    // change.
    auto form = before;
    form["uuid"] = SMUUID::GetUUID();
    form["data"] = "bmV3IGJ5dGVz";
    std::string error;
    ASSERT_TRUE(photo->updateWithDictionary(form, &error)) << error;
    EXPECT_EQ(photo->uuid(), form["uuid"]);
    EXPECT_EQ(photo->loadData(), "new bytes");
}

// Members missing from the form clear the matching attributes, here label, endTime and
// createdTime; a type code of 9, not the activity's 5, and a subobjectcount do not make the update
// fail.
TEST_F(EntityJsonTest, MissingMembersMakeAttributesAbsent) {
    auto activity = insert<SMActivity>();
    activity->setLabel(std::string("Gone"));
    activity->setEndTime(platform::Date(kWhen));
    ASSERT_TRUE(
        activity->updateWithDictionary({{"uuid", "A"}, {"type", 9}, {"subobjectcount", 50}}));
    EXPECT_EQ(activity->uuid(), "A");
    EXPECT_EQ(activity->label(), std::nullopt);
    EXPECT_EQ(activity->endTime(), std::nullopt);
    EXPECT_EQ(activity->createdTime(), std::nullopt);
}

}  // namespace
