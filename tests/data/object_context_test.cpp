/*
 * Tests the object context layer over the SQLite store: one shared context per thread on one
 * store, saving and reading back values and relationships, and fetches that combine stored rows
 * with a context's unsaved inserts, changes and deletes. Several tests open a second raw SQLite
 * connection to change the file behind the context, which checks that repeated requests, which the
 * context may answer from earlier results, still follow the store. The rest cover value-only
 * reads, how predicates treat absent values, the two ends of a relationship, merging main-thread
 * saves into other threads' contexts with lastUpdatedTime stamping, and failed saves.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "data/activity.h"
#include "data/activity_type.h"
#include "data/core_data_context_merger_updater.h"
#include "data/gps_data.h"
#include "data/profile.h"
#include "data/timed_segment.h"
#include "platform/thread_dictionary.h"
#include "store_test_support.h"

namespace {

using data::Comparison;
using data::Predicate;
using data_test::StoreTest;

// StoreTest supplies the store, its file and the shared context; this fixture adds nothing.
class ObjectContextTest : public StoreTest {};

// The uuid is the label plus "-uuid", e.g. "Morning" gives "Morning-uuid", which later fetches by
// uuid rely on; nothing is saved here.
std::shared_ptr<SMActivity> insertActivity(data::ObjectContext& context, const std::string& label,
                                           double start) {
    auto activity = context.insertNewObject<SMActivity>();
    activity->setUuid(label + "-uuid");
    activity->setLabel(label);
    activity->setStartTime(platform::Date(start));
    return activity;
}

std::vector<std::string> labelsOf(const std::vector<std::shared_ptr<SMActivity>>& activities) {
    std::vector<std::string> labels;
    // An absent label shows as "?" so the lists stay comparable.
    for (const auto& activity : activities) labels.push_back(activity->label().value_or("?"));
    return labels;
}

TEST_F(ObjectContextTest, OneContextPerThreadOnOneCoordinator) {
    auto first = SMCoreDataContext::getSharedDataContext();
    // Within one thread the shared context is the same object on every call.
    EXPECT_EQ(SMCoreDataContext::getSharedDataContext(), first);

    std::shared_ptr<data::ObjectContext> other[2];
    // Each thread writes only its own slot, and the slots are read only after both joins.
    std::thread a([&] { other[0] = SMCoreDataContext::getSharedDataContext(); });
    std::thread b([&] { other[1] = SMCoreDataContext::getSharedDataContext(); });
    a.join();
    b.join();
    EXPECT_NE(other[0], other[1]);
    EXPECT_NE(other[0], first);
    // Contexts of different threads differ but share a single store object.
    EXPECT_EQ(other[0]->store(), first->store());
    EXPECT_EQ(other[1]->store(), first->store());
    EXPECT_TRUE(first->store()->isOpen()) << first->store()->openError();
}

TEST_F(ObjectContextTest, SavedRecordsReadBackWithEveryKindOfValueAndRelationship) {
    // createContext gives a context apart from the shared one; the reader below is another, so its
    // values come from the file.
    auto writer = SMCoreDataContext::createContext();
    auto profile = writer->insertNewObject<SMProfile>();
    profile->setEmail("runner@example.org");
    profile->setWeight(71.5);
    auto activity = insertActivity(*writer, "Morning", 1000.25);
    activity->setState(4);
    activity->setManual(true);
    activity->setParentProfile(profile);
    ASSERT_TRUE(writer->save());
    // A successful save leaves no pending changes.
    EXPECT_FALSE(writer->hasChanges());
    EXPECT_EQ(storedRowCount("SMActivity"), 1);

    auto reader = SMCoreDataContext::createContext();
    auto found =
        reader->fetch<SMActivity>(Predicate::where("uuid", Comparison::Equal, "Morning-uuid"));
    ASSERT_EQ(found.size(), 1u);
    // The object ID of the record is the same in both contexts.
    EXPECT_EQ(found[0]->objectID(), activity->objectID());
    EXPECT_EQ(found[0]->label(), "Morning");
    EXPECT_EQ(found[0]->startTime(), platform::Date(1000.25));
    // An end time never set reads back as absent, not as a zero date.
    EXPECT_EQ(found[0]->endTime(), std::nullopt);
    EXPECT_EQ(found[0]->state(), 4);
    EXPECT_TRUE(found[0]->manual());
    ASSERT_NE(found[0]->parentProfile(), nullptr);
    EXPECT_EQ(found[0]->parentProfile()->email(), "runner@example.org");
    EXPECT_DOUBLE_EQ(found[0]->parentProfile()->weight(), 71.5);
    // The to-many end is the same relationship seen from the profile.
    auto activities = found[0]->parentProfile()->activities();
    ASSERT_EQ(activities.size(), 1u);
    // Within one context a record is one object, so the profile's list holds the very pointer
    // found above.
    EXPECT_EQ(activities[0], found[0]) << "one object per record in a context";
}

TEST_F(ObjectContextTest, FetchSeesPendingInsertsChangesAndDeletes) {
    auto shared = context();
    // All four are saved first; the changes below are then pending against stored rows.
    insertActivity(*shared, "stored-early", 100);
    auto movedAway = insertActivity(*shared, "stored-moved", 200);
    auto doomed = insertActivity(*shared, "stored-doomed", 300);
    auto movedLater = insertActivity(*shared, "stored-late", 400);
    ASSERT_TRUE(shared->save());

    insertActivity(*shared, "pending-new", 250);
    movedAway->setStartTime(platform::Date(50));    // no longer matches the predicate
    movedLater->setStartTime(platform::Date(150));  // still matches, sorts earlier now
    shared->deleteObject(doomed);

    // Pending state: stored-early 100, stored-moved 50 (out), stored-doomed deleted, stored-late
    // 150, pending-new 250, giving early, late, new ascending.
    const auto request =
        Predicate::where("startTime", Comparison::GreaterOrEqual, platform::Date(100));
    EXPECT_EQ(labelsOf(shared->fetch<SMActivity>(request, {{"startTime", true}})),
              (std::vector<std::string>{"stored-early", "stored-late", "pending-new"}));
    EXPECT_EQ(labelsOf(shared->fetch<SMActivity>(request, {{"startTime", false}})),
              (std::vector<std::string>{"pending-new", "stored-late", "stored-early"}));

    // Another context sees only what is stored.
    auto other = SMCoreDataContext::createContext();
    // Another context still sees the stored times 100, 200, 300 and 400 and none of the pending
    // work.
    EXPECT_EQ(
        labelsOf(other->fetch<SMActivity>(request, {{"startTime", true}})),
        (std::vector<std::string>{"stored-early", "stored-moved", "stored-doomed", "stored-late"}));

    // After the save the other context's answer matches the shared one.
    ASSERT_TRUE(shared->save());
    EXPECT_EQ(labelsOf(other->fetch<SMActivity>(request, {{"startTime", true}})),
              (std::vector<std::string>{"stored-early", "stored-late", "pending-new"}));
}

// Repeating a fetch is answered from what the context already found, so every way the stored
// matches can change must show in the next answer: a write by a connection the context knows
// nothing of (another process), its own saves, and a rollback of a pending delete.
TEST_F(ObjectContextTest, RepeatedFetchSeesEveryChangeOfTheStore) {
    auto shared = context();
    insertActivity(*shared, "first", 100);
    auto second = insertActivity(*shared, "second", 200);
    ASSERT_TRUE(shared->save());
    // Always the same request, so later calls can be answered from what earlier ones found.
    const auto all = [&] {
        return labelsOf(shared->fetch<SMActivity>(Predicate(), {{"startTime", true}}));
    };
    ASSERT_EQ(all(), (std::vector<std::string>{"first", "second"}));

    {
        SQLite::Database outsider(storeFile().string(), SQLite::OPEN_READWRITE);
        // Bumping z_version together with the change marks the row as changed; with start 50 the
        // renamed record sorts before first at 100.
        outsider.exec(
            "UPDATE \"SMActivity\" SET \"label\" = 'renamed', \"startTime\" = 50, "
            "z_version = z_version + 1 WHERE \"label\" = 'second'");
    }
    EXPECT_EQ(all(), (std::vector<std::string>{"renamed", "first"}))
        << "written by another connection";

    // Only pending, yet the repeated fetch already leaves the record out.
    shared->deleteObject(second);
    EXPECT_EQ(all(), (std::vector<std::string>{"first"})) << "pending delete";
    // The rollback undoes the pending delete, so the record returns with the outsider's values.
    shared->rollback();
    EXPECT_EQ(all(), (std::vector<std::string>{"renamed", "first"})) << "delete rolled back";

    // A saved delete and a saved insert must both show in the next answer.
    shared->deleteObject(second);
    ASSERT_TRUE(shared->save());
    insertActivity(*shared, "third", 300);
    ASSERT_TRUE(shared->save());
    EXPECT_EQ(all(), (std::vector<std::string>{"first", "third"})) << "own saves";
}

// A save writes only what the context changed: a column another connection wrote meanwhile
// keeps that connection's value.
TEST_F(ObjectContextTest, SaveKeepsColumnsAnotherConnectionWroteMeanwhile) {
    auto shared = context();
    auto activity = insertActivity(*shared, "mine", 100);
    ASSERT_TRUE(shared->save());
    {
        SQLite::Database outsider(storeFile().string(), SQLite::OPEN_READWRITE);
        // The outsider changes only the label, after the context saved its row.
        outsider.exec("UPDATE \"SMActivity\" SET \"label\" = 'theirs'");
    }
    // Only the end time changes here, so the save must write that column alone and keep the
    // outsider's label.
    activity->setEndTime(platform::Date(150));
    ASSERT_TRUE(shared->save());

    auto fresh = SMCoreDataContext::createContext();
    const auto stored = fresh->fetch<SMActivity>(Predicate());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->label().value_or(""), "theirs");
    EXPECT_EQ(stored[0]->endTime(), platform::Date(150));
    // The start time written by the first save is still stored unchanged.
    EXPECT_EQ(stored[0]->startTime(), platform::Date(100));
}

// A fresh context reads the records in whatever order SQLite visits them and sorts after
// reading when no index gives the order; the result must still follow the sort.
TEST_F(ObjectContextTest, FreshContextReturnsRecordsInSortOrderNotStorageOrder) {
    auto writer = context();
    // Insertion order c, a, d, b differs from both sort orders checked below.
    for (const auto& [label, start] : std::vector<std::pair<std::string, double>>{
             {"c", 300}, {"a", 100}, {"d", 400}, {"b", 200}}) {
        insertActivity(*writer, label, start);
    }
    ASSERT_TRUE(writer->save());
    auto reader = SMCoreDataContext::createContext();
    EXPECT_EQ(labelsOf(reader->fetch<SMActivity>(Predicate(), {{"startTime", true}})),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    // A second fresh context, so the descending label order is also read from the file rather than
    // from the first reader's results.
    auto other = SMCoreDataContext::createContext();
    EXPECT_EQ(labelsOf(other->fetch<SMActivity>(Predicate(), {{"label", false}})),
              (std::vector<std::string>{"d", "c", "b", "a"}));
}

// Samples read together share blocks of values; one kept after the others, and after its
// context, are gone still holds its own values and can change them.
TEST_F(ObjectContextTest, OneRecordKeptFromALongReadOutlivesTheRest) {
    auto writer = context();
    auto activity = insertActivity(*writer, "long", 100);
    // Latitude equals the index and time is 1000 + index, so after sorting by time each sample's
    // position equals its latitude.
    for (int index = 0; index < 700; ++index) {
        auto sample = writer->insertNewObject<SMGPSData>();
        sample->setLatitude(index);
        sample->setTimecaptured(platform::Date(1000.0 + index));
        sample->setActivity(activity);
    }
    ASSERT_TRUE(writer->save());

    std::shared_ptr<SMGPSData> kept;
    {
        auto reader = SMCoreDataContext::createContext();
        auto samples = reader->fetch<SMGPSData>(Predicate(), {{"timecaptured", true}});
        ASSERT_EQ(samples.size(), 700u);
        for (std::size_t index = 0; index < samples.size(); ++index) {
            ASSERT_DOUBLE_EQ(samples[index]->latitude(), static_cast<double>(index));
        }
        // Only sample 450 outlives the block; the reader and the other 699 samples are released at
        // its end.
        kept = samples[450];
    }
    // With its context gone the sample reports no context yet keeps its values: time 1000 + 450 =
    // 1450.
    EXPECT_EQ(kept->managedObjectContext(), nullptr);
    EXPECT_DOUBLE_EQ(kept->latitude(), 450);
    EXPECT_EQ(kept->timecaptured(), platform::Date(1450));
    // The orphaned sample can still change its own values.
    kept->setLatitude(-1);
    EXPECT_DOUBLE_EQ(kept->latitude(), -1);
}

TEST_F(ObjectContextTest, PredicatesTreatAbsentValuesLikeTheStoreDoes) {
    auto shared = context();
    auto flagged = insertActivity(*shared, "flagged", 1);
    flagged->setDeleted(true);
    insertActivity(*shared, "clear", 2);
    auto absent = insertActivity(*shared, "absent", 3);
    // Both the deleted flag and the start time of this record are made absent rather than false or
    // a date.
    absent->setValueAt(data::kDeleted, data::Value());
    absent->setStartTime(std::nullopt);

    struct Case {
        Predicate predicate;
        std::vector<std::string> expected;
    };
    // The absent record matches NotEqual true but not Equal false, fails Less on its absent start
    // time, and is the only one equal to an absent value.
    const std::vector<Case> cases = {
        {Predicate::where("deleted", Comparison::NotEqual, true), {"clear", "absent"}},
        {Predicate::where("deleted", Comparison::Equal, false), {"clear"}},
        {Predicate::where("startTime", Comparison::Less, platform::Date(10)), {"flagged", "clear"}},
        {Predicate::where("startTime", Comparison::Equal, data::Value()), {"absent"}},
        {Predicate::where("startTime", Comparison::GreaterOrEqual, platform::Date(2))
             .andWhere("label", Comparison::NotEqual, "flagged"),
         {"clear"}},
    };
    // Each case runs first on unsaved objects, then after the save, and must give the same answer
    // both times.
    for (bool saved : {false, true}) {
        if (saved) {
            ASSERT_TRUE(shared->save());
        }
        for (const auto& [predicate, expected] : cases) {
            EXPECT_EQ(labelsOf(shared->fetch<SMActivity>(predicate)), expected)
                << "saved " << saved;
            // A fresh context sees nothing before the save and the same matches after it.
            EXPECT_EQ(labelsOf(SMCoreDataContext::createContext()->fetch<SMActivity>(predicate)),
                      saved ? expected : std::vector<std::string>{});
        }
    }
}

// A repeated request is answered from what the context found before; requests that differ in
// any part (entity, attribute, comparison, value, absent value, sort order) must never take
// each other's answers, however often and in whatever order they are asked.
TEST_F(ObjectContextTest, RepeatedRequestsKeepTheirOwnAnswers) {
    auto shared = context();
    // early starts at 100 and ends at 150; late starts at 200 with no end time; segments start at
    // 100 and 200.
    auto early = insertActivity(*shared, "early", 100);
    insertActivity(*shared, "late", 200);
    early->setEndTime(platform::Date(150));
    for (double start : {100.0, 200.0}) {
        auto segment = shared->insertNewObject<SMTimedSegment>();
        segment->setUuid("segment-" + std::to_string(static_cast<int>(start)));
        segment->setStartTime(platform::Date(start));
    }
    ASSERT_TRUE(shared->save());

    struct Case {
        data::FetchRequest request;
        std::vector<std::string> expected;  // uuids
    };
    const auto at = [](double seconds) { return platform::Date(seconds); };
    // The cases differ in one part each, so a cached answer taken by the wrong request shows as a
    // mismatch.
    const std::vector<Case> cases = {
        {{SMActivity::kEntity, Predicate::where("startTime", Comparison::Less, at(150)), {}},
         {"early-uuid"}},
        {{SMActivity::kEntity, Predicate::where("startTime", Comparison::Greater, at(150)), {}},
         {"late-uuid"}},
        {{SMActivity::kEntity, Predicate::where("startTime", Comparison::Less, at(250)), {}},
         {"early-uuid", "late-uuid"}},
        {{SMActivity::kEntity, Predicate::where("startTime", Comparison::LessOrEqual, at(100)), {}},
         {"early-uuid"}},
        {{SMActivity::kEntity, Predicate::where("endTime", Comparison::Equal, data::Value()), {}},
         {"late-uuid"}},
        {{SMActivity::kEntity,
          Predicate::where("endTime", Comparison::NotEqual, data::Value()),
          {}},
         {"early-uuid"}},
        {{SMActivity::kEntity, Predicate::where("label", Comparison::Equal, "late"), {}},
         {"late-uuid"}},
        {{SMActivity::kEntity, Predicate(), {{"startTime", false}}}, {"late-uuid", "early-uuid"}},
        {{SMActivity::kEntity, Predicate(), {{"startTime", true}}}, {"early-uuid", "late-uuid"}},
        {{SMTimedSegment::kEntity, Predicate::where("startTime", Comparison::Less, at(150)), {}},
         {"segment-100"}},
        {{SMTimedSegment::kEntity, Predicate(), {{"startTime", false}}},
         {"segment-200", "segment-100"}},
    };
    // The second round repeats every request, so answers from earlier results must match the first
    // round.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [request, expected] : cases) {
            std::vector<std::string> uuids;
            for (const auto& object : shared->executeFetchRequest(request)) {
                uuids.push_back(object->uuid());
            }
            // expected[0] in the message tells which case failed.
            EXPECT_EQ(uuids, expected) << "round " << round << ", first expected " << expected[0];
        }
    }
}

// Values read without objects must be the fetch's answer in every state of the context: from the
// file alone, with unsaved inserts, changes that move a record out of the match or along the
// order and deletes, and after those are saved; records of other activities never join in.
TEST_F(ObjectContextTest, ValuesWithoutObjectsAnswerAsTheFetchDoes) {
    auto shared = context();
    auto mine = insertActivity(*shared, "mine", 1);
    auto other = insertActivity(*shared, "other", 2);
    std::map<double, std::shared_ptr<SMGPSData>> samples;
    const auto addSample = [&](const std::shared_ptr<SMActivity>& activity,
                               std::optional<double> seconds) {
        auto sample = shared->insertNewObject<SMGPSData>();
        sample->setActivity(activity);
        // A sample with no seconds has no capture time; only timed samples are kept in the map for
        // later changes.
        sample->setTimecaptured(seconds ? std::optional(platform::Date(*seconds)) : std::nullopt);
        // Distance is seconds / 10, e.g. 20 gives 2; the untimed sample gets -1 / 10 = -0.1.
        sample->setDistance(seconds.value_or(-1) / 10);
        if (seconds) samples[*seconds] = sample;
    };
    for (const double seconds : {30.0, 10.0, 20.0}) addSample(mine, seconds);
    addSample(mine, std::nullopt);
    addSample(other, 15);
    ASSERT_TRUE(shared->save());

    // Only samples of mine, in ascending capture time; the sample of other at 15 never joins in.
    const data::FetchRequest request{SMGPSData::kEntity,
                                     Predicate::where("activity", Comparison::Equal, mine),
                                     {{"timecaptured", true}}};
    const std::vector<std::size_t> columns = {SMGPSData::kTimecaptured, SMGPSData::kDistance};
    // Each row as "time:distance", absent values as "-"; the records' IDs beside.
    struct Rows {
        std::vector<std::string> texts;
        std::vector<std::int64_t> ids;
    };
    // std::to_string writes six decimals, so 10 s with distance 1 becomes "10.000000:1.000000" and
    // an absent value "-".
    const auto take = [](Rows& rows, std::int64_t id, data::ValueRow values) {
        std::string text;
        for (const auto& value : values) {
            text += (text.empty() ? "" : ":") +
                    (data::isNull(value) ? "-" : std::to_string(data::realOf(value)));
        }
        rows.texts.push_back(text);
        rows.ids.push_back(id);
    };
    // fetchValues hands each matching record's ID and the chosen columns to the callback without
    // building objects.
    const auto rowsOf = [&](data::ObjectContext& context) {
        Rows rows;
        EXPECT_TRUE(context.fetchValues(request, columns,
                                        [&](auto id, auto values) { take(rows, id, values); }));
        return rows;
    };
    // Builds the same rows from full objects, so both paths and the count can be compared case by
    // case.
    const auto rowsOfObjects = [&](data::ObjectContext& context) {
        Rows rows;
        for (const auto& object : context.executeFetchRequest(request)) {
            std::vector<data::Value> values;
            for (const std::size_t column : columns) values.push_back(object->valueAt(column));
            take(rows, object->objectID(), values);
        }
        return rows;
    };
    const auto check = [&](const std::vector<std::string>& expected, const std::string& state) {
        const Rows read = rowsOf(*shared);
        const Rows fetched = rowsOfObjects(*shared);
        EXPECT_EQ(read.texts, expected) << state;
        EXPECT_EQ(fetched.texts, expected) << state;
        EXPECT_EQ(read.ids, fetched.ids) << state;
        EXPECT_EQ(shared->countForFetchRequest(request), expected.size()) << state;
    };
    // The untimed sample sorts first: time absent, distance -0.1.
    const std::string absent = "-:-0.100000";
    const auto row = [](double seconds) {
        return std::to_string(seconds) + ":" + std::to_string(seconds / 10);
    };

    check({absent, row(10), row(20), row(30)}, "saved");
    auto fresh = SMCoreDataContext::createContext();
    EXPECT_EQ(rowsOf(*fresh).texts, (std::vector<std::string>{absent, row(10), row(20), row(30)}));
    // A fresh context answering from the file registers no objects.
    EXPECT_EQ(fresh->registeredObjectCount(), 0u) << "stored rows need no objects";

    // Pending: 25 is added, 20 deleted, 30 moved to other, and 10 retimed to 35 with distance 3.5,
    // which is exactly row(35).
    addSample(mine, 25);
    shared->deleteObject(samples[20]);
    samples[30]->setActivity(other);
    samples[10]->setTimecaptured(platform::Date(35));
    samples[10]->setDistance(3.5);
    const std::vector<std::string> changed = {absent, row(25), row(35)};
    check(changed, "unsaved changes");
    // The fresh context still reads only the stored rows.
    EXPECT_EQ(rowsOf(*fresh).texts, (std::vector<std::string>{absent, row(10), row(20), row(30)}))
        << "another context sees only what is stored";

    ASSERT_TRUE(shared->save());
    check(changed, "changes saved");
    // After the save the fresh context reads the same rows as the shared one.
    EXPECT_EQ(rowsOf(*fresh).texts, changed);

    std::string error;
    // Column 99 is not a column of the entity, so the call fails and fills the error.
    EXPECT_FALSE(shared->fetchValues(
        request, {99}, [](auto, auto) {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ObjectContextTest, UnknownAttributeIsAnErrorNotACrash) {
    std::string error;
    // The unknown attribute yields an empty result and an error naming it.
    auto result =
        context()->fetch<SMActivity>(Predicate::where("colour", Comparison::Equal, 1), {}, &error);
    EXPECT_TRUE(result.empty());
    EXPECT_NE(error.find("colour"), std::string::npos);
}

TEST_F(ObjectContextTest, SettingOneEndOfARelationshipUpdatesTheOther) {
    auto shared = context();
    auto first = insertActivity(*shared, "first", 1);
    auto second = insertActivity(*shared, "second", 2);
    auto segment = shared->insertNewObject<SMTimedSegment>();
    // Adding from the to-many end sets the segment's own activity.
    first->addTimedSegmentsObject(segment);
    EXPECT_EQ(segment->activity(), first);
    EXPECT_EQ(first->timedSegments().size(), 1u);

    // Moving the segment to another activity also removes it from the first one's list.
    segment->setActivity(second);
    EXPECT_TRUE(first->timedSegments().empty());
    ASSERT_EQ(second->timedSegments().size(), 1u);

    // Emptying the list clears the segment's activity.
    second->setTimedSegments({});
    EXPECT_EQ(segment->activity(), nullptr);
}

TEST_F(ObjectContextTest, MainThreadSaveReachesAnOlderContextOfAnotherThread) {
    // Starts merging saved changes into the contexts of other threads.
    SMCoreDataContextMergerUpdater::startUpdating();
    auto main = context();
    auto activity = insertActivity(*main, "before", 1);
    ASSERT_TRUE(main->save());

    // The other thread reads the record, then waits while the main thread changes it.
    std::mutex mutex;
    std::condition_variable changed;
    bool mainSaved = false;
    bool workerRead = false;
    std::string seenBefore, seenAfter;
    std::int64_t lastUpdatedSeen = 0;
    std::thread worker([&] {
        auto mine = SMCoreDataContext::getSharedDataContext();
        auto copy =
            mine->fetch<SMActivity>(Predicate::where("uuid", Comparison::Equal, "before-uuid"));
        // Even when the fetch fails the worker signals, so the main thread's wait does not run
        // into its timeout.
        if (copy.size() != 1) {
            std::lock_guard lock(mutex);
            workerRead = true;
            changed.notify_all();
            return;
        }
        seenBefore = copy[0]->label().value_or("");
        std::unique_lock lock(mutex);
        workerRead = true;
        changed.notify_all();
        // The worker holds its copy without fetching until the main thread has saved.
        changed.wait(lock, [&] { return mainSaved; });
        // No fetch here: the object itself must carry the new values.
        seenAfter = copy[0]->label().value_or("");
        lastUpdatedSeen =
            static_cast<std::int64_t>(copy[0]->lastUpdatedTime()->timeIntervalSince1970());
    });
    {
        std::unique_lock lock(mutex);
        // Waits up to 10 s for the worker's read, so the main save below comes after it.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return workerRead; }));
    }
    // Advancing the clock 60 s makes the new stamp differ from the insert's.
    environment.clock().advance(60);
    activity->setLabel("after");
    ASSERT_TRUE(main->save());
    {
        std::lock_guard lock(mutex);
        mainSaved = true;
    }
    changed.notify_all();
    worker.join();
    EXPECT_EQ(seenBefore, "before");
    EXPECT_EQ(seenAfter, "after");
    // The merged time is the main save's stamp, the advanced clock's now.
    EXPECT_EQ(lastUpdatedSeen,
              static_cast<std::int64_t>(environment.clock().now().timeIntervalSince1970()));
}

TEST_F(ObjectContextTest, MainThreadSavesStampUpdatedRecordsExceptOnASyncThread) {
    SMCoreDataContextMergerUpdater::startUpdating();
    auto main = context();
    auto activity = insertActivity(*main, "walk", 1);
    // An explicit time on an inserted record is kept by its save.
    activity->setLastUpdatedTime(platform::Date(5));
    ASSERT_TRUE(main->save());
    EXPECT_EQ(activity->lastUpdatedTime(), platform::Date(5)) << "inserted records keep their time";

    environment.clock().advance(30);
    activity->setLabel("long walk");
    ASSERT_TRUE(main->save());
    // An update saved on the main thread is stamped with the clock's now.
    EXPECT_EQ(activity->lastUpdatedTime(), environment.clock().now());

    const auto stampedOnMain = activity->lastUpdatedTime();
    environment.clock().advance(30);
    std::optional<platform::Date> stampedElsewhere;
    std::thread worker([&] {
        auto mine = SMCoreDataContext::getSharedDataContext();
        auto copy = mine->fetch<SMActivity>();
        copy.at(0)->setLabel("changed on a worker");
        mine->save();
        stampedElsewhere = copy.at(0)->lastUpdatedTime();
    });
    worker.join();
    // The worker's save changed the record yet left the time the main thread stamped.
    EXPECT_EQ(stampedElsewhere, stampedOnMain) << "only the main thread's saves are stamped";
    environment.clock().advance(30);
    // Naming the main thread as the sync thread makes its saves unstamped; the name is cleared
    // after the save.
    platform::ThreadDictionary::setThreadName(SMCoreDataContextMergerUpdater::kSyncThreadName);
    auto before = activity->lastUpdatedTime();
    activity->setLabel("synced");
    ASSERT_TRUE(main->save());
    platform::ThreadDictionary::setThreadName("");
    EXPECT_EQ(activity->lastUpdatedTime(), before);
}

TEST_F(ObjectContextTest, FailedSaveKeepsPendingChangesForTheNextOne) {
    auto shared = context();
    auto activity = insertActivity(*shared, "kept", 1);
    {
        // Take the table away for a moment so that the save fails inside its transaction.
        SQLite::Database blocker(storeFile().string(), SQLite::OPEN_READWRITE);
        // Renaming the table makes the save fail inside its transaction while the context's
        // pending insert must stay.
        blocker.exec("ALTER TABLE SMActivity RENAME TO SMActivityAway");
        std::string error;
        EXPECT_FALSE(shared->save(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(shared->hasChanges());
        blocker.exec("ALTER TABLE SMActivityAway RENAME TO SMActivity");
    }
    // With the table back, the same pending insert is saved as one row.
    EXPECT_TRUE(shared->save());
    EXPECT_EQ(storedRowCount("SMActivity"), 1);
}

}  // namespace
