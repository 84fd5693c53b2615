/*
 * Implements SMActivity's relationship accessors on top of the managed-object helpers. The to-one
 * links to the type, workout and profile are read and written through the activity's own attribute
 * slots. The race-against link is looked up from the SMRaceAgainst side through its kTrack
 * attribute. Each to-many collection is reached through the child records' back-reference
 * attribute, so adding, removing or replacing children goes through that attribute on the
 * children.
 */
#include "data/activity.h"

#include "data/activity_meta.h"
#include "data/activity_type.h"
#include "data/gps_data.h"
#include "data/photo.h"
#include "data/profile.h"
#include "data/race_against.h"
#include "data/splits.h"
#include "data/timed_segment.h"
#include "data/workout.h"

std::shared_ptr<SMActivityType> SMActivity::activityType() const {
    return toOne<SMActivityType>(kActivityType);
}
void SMActivity::setActivityType(const std::shared_ptr<SMActivityType>& value) {
    setObjectAt(kActivityType, value);
}
std::shared_ptr<SMWorkout> SMActivity::workout() const {
    return toOne<SMWorkout>(kWorkout);
}
void SMActivity::setWorkout(const std::shared_ptr<SMWorkout>& value) {
    setObjectAt(kWorkout, value);
}
std::shared_ptr<SMProfile> SMActivity::parentProfile() const {
    return toOne<SMProfile>(kParentProfile);
}
void SMActivity::setParentProfile(const std::shared_ptr<SMProfile>& value) {
    setObjectAt(kParentProfile, value);
}
std::shared_ptr<SMRaceAgainst> SMActivity::raceAgainstTrack() const {
    // Found through the inverse side: the SMRaceAgainst record whose kTrack names this activity.
    return inverseToOne<SMRaceAgainst>(SMRaceAgainst::kTrack);
}
void SMActivity::setRaceAgainstTrack(const std::shared_ptr<SMRaceAgainst>& value) {
    // The link is written on the SMRaceAgainst side, through its kTrack attribute, for records of
    // kind SMRaceAgainst::kEntity.
    replaceInverseToOne(SMRaceAgainst::kEntity, SMRaceAgainst::kTrack, value);
}
std::vector<std::shared_ptr<SMTimedSegment>> SMActivity::timedSegments() const {
    // The segments whose kActivity names this activity, returned in a new vector on each call.
    return toMany<SMTimedSegment>(SMTimedSegment::kActivity);
}
void SMActivity::addTimedSegmentsObject(const std::shared_ptr<SMTimedSegment>& value) {
    // Links the segment through its own kActivity attribute.
    linkRelated(value, SMTimedSegment::kActivity);
}
void SMActivity::removeTimedSegmentsObject(const std::shared_ptr<SMTimedSegment>& value) {
    unlinkRelated(value, SMTimedSegment::kActivity);
}
void SMActivity::setTimedSegments(const std::vector<std::shared_ptr<SMTimedSegment>>& value) {
    // The braces build the container replaceRelated takes from the vector's range.
    replaceRelated(SMTimedSegment::kEntity, SMTimedSegment::kActivity,
                   {value.begin(), value.end()});
}
std::vector<std::shared_ptr<SMGPSData>> SMActivity::GPSData() const {
    return toMany<SMGPSData>(SMGPSData::kActivity);
}
void SMActivity::addGPSDataObject(const std::shared_ptr<SMGPSData>& value) {
    linkRelated(value, SMGPSData::kActivity);
}
void SMActivity::removeGPSDataObject(const std::shared_ptr<SMGPSData>& value) {
    unlinkRelated(value, SMGPSData::kActivity);
}
void SMActivity::setGPSData(const std::vector<std::shared_ptr<SMGPSData>>& value) {
    replaceRelated(SMGPSData::kEntity, SMGPSData::kActivity, {value.begin(), value.end()});
}
std::vector<std::shared_ptr<SMSplits>> SMActivity::splits() const {
    // Splits point back through kParentActivity, not kActivity as segments and samples do.
    return toMany<SMSplits>(SMSplits::kParentActivity);
}
void SMActivity::addSplitsObject(const std::shared_ptr<SMSplits>& value) {
    linkRelated(value, SMSplits::kParentActivity);
}
void SMActivity::removeSplitsObject(const std::shared_ptr<SMSplits>& value) {
    unlinkRelated(value, SMSplits::kParentActivity);
}
void SMActivity::setSplits(const std::vector<std::shared_ptr<SMSplits>>& value) {
    replaceRelated(SMSplits::kEntity, SMSplits::kParentActivity, {value.begin(), value.end()});
}
std::vector<std::shared_ptr<SMPhoto>> SMActivity::photos() const {
    return toMany<SMPhoto>(SMPhoto::kParentActivity);
}
void SMActivity::addPhotosObject(const std::shared_ptr<SMPhoto>& value) {
    linkRelated(value, SMPhoto::kParentActivity);
}
void SMActivity::removePhotosObject(const std::shared_ptr<SMPhoto>& value) {
    unlinkRelated(value, SMPhoto::kParentActivity);
}
void SMActivity::setPhotos(const std::vector<std::shared_ptr<SMPhoto>>& value) {
    replaceRelated(SMPhoto::kEntity, SMPhoto::kParentActivity, {value.begin(), value.end()});
}
// Notes point back through kParentActivity, as splits and photos do.
std::vector<std::shared_ptr<SMActivityMeta>> SMActivity::metaData() const {
    return toMany<SMActivityMeta>(SMActivityMeta::kParentActivity);
}
void SMActivity::addMetaDataObject(const std::shared_ptr<SMActivityMeta>& value) {
    linkRelated(value, SMActivityMeta::kParentActivity);
}
void SMActivity::removeMetaDataObject(const std::shared_ptr<SMActivityMeta>& value) {
    unlinkRelated(value, SMActivityMeta::kParentActivity);
}
void SMActivity::setMetaData(const std::vector<std::shared_ptr<SMActivityMeta>>& value) {
    replaceRelated(SMActivityMeta::kEntity, SMActivityMeta::kParentActivity,
                   {value.begin(), value.end()});
}

std::size_t SMActivity::getSubObjectCountOfActivity() const {
    // Runs four separate to-many reads and adds their sizes; metadata records are not counted.
    return timedSegments().size() + GPSData().size() + photos().size() + splits().size();
}
