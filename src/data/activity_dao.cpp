/*
 * Reads and writes activities, timed segments, GPS samples, splits, photos, notes and activity
 * types in the shared object context. Each add… method calls the matching new… method and then
 * saves at once. The new… and create… methods and the uuid-based creators only insert, so a caller
 * can batch many inserts and save once. Queries build predicates on attribute names and sort keys.
 * The point readers fetch raw values into SMGPSPoint rows without creating records.
 */
#include "data/activity_dao.h"

#include <unicode/unistr.h>

#include <unordered_set>

#include "data/new_record.h"
#include "data/profile_dao.h"
#include "platform/image.h"

using data::Comparison;
using data::Predicate;

namespace {

// Fetched anew on each use rather than held by the DAO.
std::shared_ptr<data::ObjectContext> context() {
    return SMCoreDataContext::getSharedDataContext();
}

// Inserts a bare record and gives it the uuid; no creation time is passed and nothing is saved.
template <class T>
std::shared_ptr<T> insertWithUuid(const std::string& uuid) {
    auto record = context()->insertNewObject<T>();
    record->setUuid(uuid);
    return record;
}

// Names of activity types are told apart regardless of letter case, in every script.
std::string unicodeUpperCase(const std::string& text) {
    // Full case mapping is applied, so "straße" matches "STRASSE" just as "run" matches "Run".
    std::string upper;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(upper);
    return upper;
}

// This order is the column order pointsOf reads by index 0 to 7. Latitude, longitude, altitude,
// the two accuracies and the capture time form the location, followed by the creation time and the
// distance. Changing one list means changing the other.
const std::vector<std::size_t> kPointAttributes = {
    SMGPSData::kLatitude,         SMGPSData::kLongitude,
    SMGPSData::kAltitude,         SMGPSData::kHorizontalAccuracy,
    SMGPSData::kVerticalAccuracy, SMGPSData::kTimecaptured,
    data::kCreatedTime,           SMGPSData::kDistance,
};

std::vector<SMGPSPoint> pointsOf(const data::FetchRequest& request) {
    std::vector<SMGPSPoint> points;
    context()->fetchValues(
        request, kPointAttributes, [&](std::int64_t objectID, data::ValueRow values) {
            // Each column is read as a real, dates included, and the two dates are rebuilt from
            // those numbers.
            const auto value = [&](std::size_t column) { return data::realOf(values[column]); };
            points.push_back(
                {objectID,
                 {value(0), value(1), value(2), value(3), value(4), platform::Date(value(5))},
                 platform::Date(value(6)),
                 value(7)});
        });
    return points;
}

// The samples of the record their `owner` relationship names, in capture order; none for a
// record of no context.
std::vector<SMGPSPoint> pointsOfOwner(const char* owner, const data::ManagedObject& record) {
    // A record in no context is not queried, and the result is empty.
    if (!record.managedObjectContext()) return {};
    return pointsOf({SMGPSData::kEntity,
                     Predicate::where(owner, Comparison::Equal, record.objectID()),
                     {{"timecaptured", true}}});
}

Predicate notDeletedOf(const std::shared_ptr<SMProfile>& profile) {
    // Leaves out soft-deleted records and keeps only those of the given profile.
    return Predicate::where("deleted", Comparison::NotEqual, true)
        .andWhere("parentProfile", Comparison::Equal, profile);
}

}  // namespace

std::shared_ptr<SMActivity> SMActivityDAO::addActivityWithStartTime(
    platform::Date startTime, const std::shared_ptr<SMActivityType>& activityType) {
    // Saves at once; use newActivityWithStartTime to insert without saving.
    auto activity = newActivityWithStartTime(startTime, activityType);
    saveUpdates();
    return activity;
}

std::shared_ptr<SMTimedSegment> SMActivityDAO::addTimedSegmentWithStartTime(
    platform::Date startTime, const std::shared_ptr<SMActivity>& activity) {
    auto segment = newTimedSegmentWithStartTime(startTime, activity);
    saveUpdates();
    return segment;
}

std::shared_ptr<SMGPSData> SMActivityDAO::addGPSDataToActivity(
    const std::shared_ptr<SMActivity>& activity,
    const std::shared_ptr<SMTimedSegment>& timedSegment,
    const std::optional<platform::Location>& gpsLocationData, double distance) {
    auto sample = newGPSDataForActivity(activity, timedSegment, gpsLocationData, distance);
    saveUpdates();
    return sample;
}

std::shared_ptr<SMActivity> SMActivityDAO::newActivityWithStartTime(
    platform::Date startTime, const std::shared_ptr<SMActivityType>& activityType) {
    // insertNewRecord is given the start time rather than the current time. The activity goes to
    // the current profile, marked as recorded (manual false) with zero steps, and is not saved.
    auto activity = data::insertNewRecord<SMActivity>(startTime);
    activity->setStartTime(startTime);
    activity->setActivityType(activityType);
    activity->setParentProfile(getCurrentProfile());
    activity->setManual(false);
    activity->setSteps(0);
    return activity;
}

std::shared_ptr<SMTimedSegment> SMActivityDAO::newTimedSegmentWithStartTime(
    platform::Date startTime, const std::shared_ptr<SMActivity>& activity) {
    auto segment = data::insertNewRecord<SMTimedSegment>(startTime);
    segment->setStartTime(startTime);
    segment->setActivity(activity);
    return segment;
}

std::shared_ptr<SMGPSData> SMActivityDAO::newGPSDataForActivity(
    const std::shared_ptr<SMActivity>& activity,
    const std::shared_ptr<SMTimedSegment>& timedSegment,
    const std::optional<platform::Location>& gpsLocationData, double distance) {
    // Without a location, the sample gets zero coordinates, altitude and accuracies stamped with
    // the current time, so a sample is still recorded. That timestamp is also what insertNewRecord
    // is given.
    const platform::Location location =
        gpsLocationData.value_or(platform::Location{0, 0, 0, 0, 0, data::currentTime()});
    auto sample = data::insertNewRecord<SMGPSData>(location.timestamp);
    sample->setLocation(location);
    sample->setDistance(distance);
    sample->setActivity(activity);
    sample->setTimedSegment(timedSegment);
    return sample;
}

std::shared_ptr<SMSplits> SMActivityDAO::createSMSplitWithActivity(
    const std::shared_ptr<SMActivity>& activity, const std::shared_ptr<SMGPSData>& GPSData) {
    // Inserted without saving.
    auto split = data::insertNewRecord<SMSplits>(data::currentTime());
    split->setGPSData(GPSData);
    split->setParentActivity(activity);
    return split;
}

std::shared_ptr<SMPhoto> SMActivityDAO::createSMPhotoWithActivity(
    const std::shared_ptr<SMActivity>& activity, const std::shared_ptr<SMGPSData>& GPSData,
    const std::string& image, std::string* error) {
    // The image is turned into an upright PNG no larger than kPhotoMaxSide on either side. On
    // failure nothing is inserted and null is returned.
    const auto png = platform::uprightPngFittingWithin(image, kPhotoMaxSide, error);
    if (!png) return nullptr;
    auto photo = data::insertNewRecord<SMPhoto>(data::currentTime());
    // If the data cannot be stored, the new record is deleted again so that no photo without data
    // stays in the context.
    if (!photo->saveData(*png, error)) {
        context()->deleteObject(photo);
        return nullptr;
    }
    // The GPS sample becomes the photo's location, and the orientation is set to 0 for the upright
    // PNG.
    photo->setLocation(GPSData);
    photo->setOrient(0);
    photo->setParentActivity(activity);
    return photo;
}

std::shared_ptr<SMActivityMeta> SMActivityDAO::addActivityMetaToActivity(
    const std::shared_ptr<SMActivity>& activity, const std::string& withValue,
    const std::string& andName) {
    auto meta = newActivityMetaForActivity(activity, withValue, andName);
    saveUpdates();
    return meta;
}

std::shared_ptr<SMActivityMeta> SMActivityDAO::newActivityMetaForActivity(
    const std::shared_ptr<SMActivity>& activity, const std::string& withValue,
    const std::string& andName) {
    auto meta = data::insertNewRecord<SMActivityMeta>(data::currentTime());
    meta->setName(andName);
    meta->setValue(withValue);
    meta->setParentActivity(activity);
    return meta;
}

std::shared_ptr<SMActivity> SMActivityDAO::createManualActivityWithLabel(
    const std::string& label, const std::shared_ptr<SMActivityType>& activityType, double duration,
    platform::Date startTime, double distance) {
    // Created at the current time, while the start time is the one given.
    auto activity = data::insertNewRecord<SMActivity>(data::currentTime());
    activity->setParentProfile(getCurrentProfile());
    activity->setLabel(label);
    activity->setActivityType(activityType);
    activity->setDuration(duration);
    activity->setStartTime(startTime);
    // Stored as kilometres, so `distance` must already be in km.
    activity->setKmDistance(distance);
    activity->setManual(true);
    // 4 is kStateComplete, so a manual entry is finished as soon as it is created.
    activity->setState(4);
    saveUpdates();
    return activity;
}

void SMActivityDAO::addLabel(const std::string& label,
                             const std::shared_ptr<SMActivity>& toActivity) {
    toActivity->setLabel(label);
    // The update time marks the label change, and the record is saved at once.
    toActivity->setLastUpdatedTime(data::currentTime());
    saveUpdates();
}

std::shared_ptr<SMActivityType> SMActivityDAO::createActivityTypeWithProfile(
    const std::shared_ptr<SMProfile>& profile, std::string*) {
    // Inserted under the profile with no label and not saved; the error argument is never written.
    auto type = data::insertNewRecord<SMActivityType>(data::currentTime());
    type->setParentProfile(profile);
    return type;
}

std::shared_ptr<SMActivityType> SMActivityDAO::saveActivityTypeWithLabel(
    const std::string& label, const std::shared_ptr<SMProfile>& profile) {
    // The profile's types, soft-deleted ones included, oldest first, so a soft-deleted type with
    // the same name is found and revived.
    const auto types = getActivityTypesListWithProfile(profile);
    const std::string wanted = unicodeUpperCase(label);

    // A type of that name comes back before anything is renamed, so that no two types ever
    // share a name, whatever their creation order.
    for (const auto& type : types) {
        // Example: saving "Run" when a deleted type "RUN" exists undeletes "RUN" and returns it
        // with its old spelling, and no type is created.
        if (unicodeUpperCase(type->label().value_or(std::string())) != wanted) continue;
        type->setDeleted(false);
        type->setLastUpdatedTime(data::currentTime());
        saveUpdates();
        return type;
    }

    // Otherwise a new type is made. When the key-value store allows renaming and names a type
    // uuid, that type is replaced by the new one.
    const auto& defaults = *platform::env().defaults;
    auto created = createActivityTypeWithProfile(profile);
    created->setLabel(label);
    const auto renamedUuid = defaults.stringForKey(kActivityUuidKey);
    if (defaults.boolForKey(kCanEditNameKey) && renamedUuid) {
        for (const auto& type : types) {
            if (type->uuid() != *renamedUuid) continue;
            // The new type takes the stored update date, when one is stored.
            if (const auto updated = defaults.dateForKey(kLastUpdatedKey))
                created->setLastUpdatedTime(*updated);
            // Activities recorded with the old type keep a type: the one that replaces it.
            for (const auto& activity : type->activities()) activity->setActivityType(created);
            // The old type is deleted only after its activities have moved. If no type has the
            // stored uuid, the new type is simply added.
            context()->deleteObject(type);
            break;
        }
    }
    // One save covers the new type, the moved activities and the deletion.
    saveUpdates();
    return created;
}

std::shared_ptr<SMActivity> SMActivityDAO::createActivityWithUuid(const std::string& uuid) {
    return insertWithUuid<SMActivity>(uuid);
}
std::shared_ptr<SMTimedSegment> SMActivityDAO::createTimedSegmentWithUuid(const std::string& uuid) {
    return insertWithUuid<SMTimedSegment>(uuid);
}
std::shared_ptr<SMGPSData> SMActivityDAO::createGPSDataWithUuid(const std::string& uuid) {
    return insertWithUuid<SMGPSData>(uuid);
}
std::shared_ptr<SMSplits> SMActivityDAO::createSplitsWithUuid(const std::string& uuid) {
    return insertWithUuid<SMSplits>(uuid);
}
std::shared_ptr<SMPhoto> SMActivityDAO::createPhotoWithUuid(const std::string& uuid) {
    return insertWithUuid<SMPhoto>(uuid);
}

void SMActivityDAO::deleteTimedSegment(const std::shared_ptr<SMTimedSegment>& timedSegment) {
    auto shared = context();
    // Samples are deleted one by one before their segment, then everything is saved once.
    for (const auto& sample : getOrderGPSDataForTimedSegment(timedSegment, true))
        shared->deleteObject(sample);
    shared->deleteObject(timedSegment);
    saveUpdates();
}

void SMActivityDAO::deleteActivity(const std::shared_ptr<SMActivity>& activity) {
    // Only the activity itself is handed to the context for deletion, then the context is saved.
    context()->deleteObject(activity);
    saveUpdates();
}

bool SMActivityDAO::saveUpdates(std::string* error) {
    // Returns the context's save result and passes `error` through to it.
    return context()->save(error);
}
void SMActivityDAO::saveUpdates() {
    // Discards the outcome; callers that need it use the overload taking an error pointer.
    saveUpdates(nullptr);
}
void SMActivityDAO::saveUpdatesAndSync() {
    // Saves through the same path as saveUpdates().
    saveUpdates(nullptr);
}

std::vector<std::shared_ptr<SMActivity>> SMActivityDAO::getActivitiesListWithProfile(
    const std::shared_ptr<SMProfile>& profile, bool showdeleted) {
    // showdeleted true matches every activity of the profile, while false drops soft-deleted ones.
    // Results are sorted newest created first.
    const auto predicate = showdeleted
                               ? Predicate::where("parentProfile", Comparison::Equal, profile)
                               : notDeletedOf(profile);
    return context()->fetch<SMActivity>(predicate, {{"createdTime", false}});
}

std::vector<std::shared_ptr<SMActivity>> SMActivityDAO::getActivitiesListWithError(
    std::string*, bool showdeleted) {
    // The error argument is not used, and the current profile is looked up on each call.
    return getActivitiesListWithProfile(getCurrentProfile(), showdeleted);
}

std::vector<std::shared_ptr<SMActivity>> SMActivityDAO::getActivitiesNotOlderThanDate(
    platform::Date date, const std::shared_ptr<SMProfile>& withProfile) {
    // Start times on or after `date` are included, sorted oldest start first.
    const auto predicate = Predicate::where("startTime", Comparison::GreaterOrEqual, date)
                               .andWhere("deleted", Comparison::NotEqual, true)
                               .andWhere("parentProfile", Comparison::Equal, withProfile);
    return context()->fetch<SMActivity>(predicate, {{"startTime", true}});
}

std::vector<std::shared_ptr<SMActivityType>> SMActivityDAO::getActivityTypesListWithProfile(
    const std::shared_ptr<SMProfile>& profile, std::string* error) {
    // No deleted filter is applied, so soft-deleted types come back too, oldest created first.
    return context()->fetch<SMActivityType>(
        Predicate::where("parentProfile", Comparison::Equal, profile), {{"createdTime", true}},
        error);
}

std::vector<std::shared_ptr<SMSplits>> SMActivityDAO::getOrderedSMSplitsWithActivity(
    const std::shared_ptr<SMActivity>& activity, bool ascending) {
    return context()->fetch<SMSplits>(
        Predicate::where("parentActivity", Comparison::Equal, activity), {{"distance", ascending}});
}

std::vector<std::shared_ptr<SMGPSData>> SMActivityDAO::getOrderGPSDataForActivity(
    const std::shared_ptr<SMActivity>& activity, bool ascending) {
    return context()->fetch<SMGPSData>(Predicate::where("activity", Comparison::Equal, activity),
                                       {{"timecaptured", ascending}});
}

std::vector<std::shared_ptr<SMGPSData>> SMActivityDAO::getOrderGPSDataForActivity(
    const std::shared_ptr<SMActivity>& activity, platform::Date capturedSince) {
    // capturedSince is inclusive.
    const auto predicate = Predicate::where("activity", Comparison::Equal, activity)
                               .andWhere("timecaptured", Comparison::GreaterOrEqual, capturedSince);
    return context()->fetch<SMGPSData>(predicate, {{"timecaptured", true}});
}

std::vector<std::shared_ptr<SMGPSData>> SMActivityDAO::getOrderGPSDataForTimedSegment(
    const std::shared_ptr<SMTimedSegment>& timedSegment, bool ascending) {
    return context()->fetch<SMGPSData>(
        Predicate::where("timedSegment", Comparison::Equal, timedSegment),
        {{"timecaptured", ascending}});
}

std::vector<std::shared_ptr<SMGPSData>> SMActivityDAO::getOrderGPSDataForTimedSegment(
    const std::shared_ptr<SMTimedSegment>& timedSegment, bool ascending,
    platform::Date currentTime) {
    // Only samples captured strictly before currentTime are returned.
    const auto predicate = Predicate::where("timedSegment", Comparison::Equal, timedSegment)
                               .andWhere("timecaptured", Comparison::Less, currentTime);
    return context()->fetch<SMGPSData>(predicate, {{"timecaptured", ascending}});
}

std::vector<SMGPSPoint> SMActivityDAO::getOrderGPSPointsForActivity(
    const std::shared_ptr<SMActivity>& activity, bool ascending) {
    // Unlike getOrderGPSPointsOfActivity, this does not check the activity's context first, and it
    // lets the caller pick the order.
    return pointsOf({SMGPSData::kEntity,
                     Predicate::where("activity", Comparison::Equal, activity),
                     {{"timecaptured", ascending}}});
}

std::vector<SMGPSPoint> SMActivityDAO::getOrderGPSPointsOfTimedSegment(
    const SMTimedSegment& timedSegment) {
    // Always ascending by capture time.
    return pointsOfOwner("timedSegment", timedSegment);
}

std::vector<SMGPSPoint> SMActivityDAO::getOrderGPSPointsOfActivity(const SMActivity& activity) {
    return pointsOfOwner("activity", activity);
}

std::unordered_map<std::int64_t, std::vector<SMSplitTime>> SMActivityDAO::getSplitTimesOfActivities(
    const std::vector<std::shared_ptr<SMActivity>>& activities) {
    std::unordered_map<std::int64_t, std::vector<SMSplitTime>> times;
    // Object IDs of the requested activities; splits of any other activity are skipped.
    std::unordered_set<std::int64_t> wanted;
    for (const auto& activity : activities) wanted.insert(activity->objectID());
    // All splits in one read: a query per activity costs more than the rows of the others.
    context()->fetchValues(
        {SMSplits::kEntity, {}, {}},
        {SMSplits::kParentActivity, SMSplits::kDistance, SMSplits::kDistanceUnit,
         SMSplits::kDuration, data::kDeleted},
        [&](std::int64_t, data::ValueRow values) {
            // Splits with no parent activity are skipped.
            if (data::isNull(values[0])) return;
            const std::int64_t parent = data::integerOf(values[0]);
            if (!wanted.count(parent)) return;
            // Fields follow the fetched column order: distance, distance unit, duration, then the
            // deleted flag as a bool. Soft-deleted splits are kept, not filtered out. An activity
            // with no splits gets no entry in the map, and each vector keeps fetch order, since no
            // sort is requested.
            times[parent].push_back({data::integerOf(values[1]), data::integerOf(values[2]),
                                     data::integerOf(values[3]), data::integerOf(values[4]) != 0});
        });
    return times;
}

std::vector<std::shared_ptr<SMPhoto>> SMActivityDAO::getPhotosForActivity(
    const std::shared_ptr<SMActivity>& activity) {
    // No sort order is requested.
    return context()->fetch<SMPhoto>(
        Predicate::where("parentActivity", Comparison::Equal, activity));
}

std::vector<std::shared_ptr<SMActivityMeta>> SMActivityDAO::getActivityMetaWithName(
    const std::string& name, const std::string& value) {
    // Matches both name and value across every activity, not just one activity's notes.
    return context()->fetch<SMActivityMeta>(Predicate::where("name", Comparison::Equal, name)
                                                .andWhere("value", Comparison::Equal, value));
}

std::shared_ptr<data::ManagedObject> SMActivityDAO::findObjectByUuid(
    const std::string& uuid, const std::string& objectType) {
    // An unknown entity name gives null.
    const auto* entity = data::ObjectModel::shared().entityNamed(objectType);
    if (!entity) return nullptr;
    auto found = context()->executeFetchRequest(
        {entity->kind, Predicate::where("uuid", Comparison::Equal, uuid), {}});
    // A uuid shared by several records (possible for records read from their JSON form) names none.
    return found.size() == 1 ? found.front() : nullptr;
}

std::shared_ptr<SMActivity> SMActivityDAO::findActivityByUuid(const std::string& uuid) {
    // The cast is unchecked and relies on the entity name matching the class.
    return std::static_pointer_cast<SMActivity>(findObjectByUuid(uuid, "SMActivity"));
}
std::shared_ptr<SMTimedSegment> SMActivityDAO::findTimedSegmentByUuid(const std::string& uuid) {
    return std::static_pointer_cast<SMTimedSegment>(findObjectByUuid(uuid, "SMTimedSegment"));
}
std::shared_ptr<SMGPSData> SMActivityDAO::findGPSDataByUuid(const std::string& uuid) {
    return std::static_pointer_cast<SMGPSData>(findObjectByUuid(uuid, "SMGPSData"));
}
std::shared_ptr<SMSplits> SMActivityDAO::findSplitsByUuid(const std::string& uuid) {
    return std::static_pointer_cast<SMSplits>(findObjectByUuid(uuid, "SMSplits"));
}
std::shared_ptr<SMPhoto> SMActivityDAO::findPhotoByUuid(const std::string& uuid) {
    return std::static_pointer_cast<SMPhoto>(findObjectByUuid(uuid, "SMPhoto"));
}

std::shared_ptr<SMProfile> SMActivityDAO::getCurrentProfile() {
    // Looked up anew through SMProfileDAO on each call.
    return SMProfileDAO().getCurrentProfileWithError();
}
