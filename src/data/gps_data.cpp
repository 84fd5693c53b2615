/*
 * Relation accessors and position-fix conversion for one stored GPS sample. Activity and timed
 * segment are to-one links kept as record IDs in the sample's own attributes. Splits and photos
 * point at the sample through foreign keys of their own and are found by querying those. The
 * conversion copies the five measured values and the capture time between the record and a
 * platform::Location.
 */
#include "data/gps_data.h"

#include "data/activity.h"
#include "data/photo.h"
#include "data/splits.h"
#include "data/timed_segment.h"

std::shared_ptr<SMActivity> SMGPSData::activity() const {
    return toOne<SMActivity>(kActivity);
}
void SMGPSData::setActivity(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kActivity, value);
}
std::shared_ptr<SMTimedSegment> SMGPSData::timedSegment() const {
    return toOne<SMTimedSegment>(kTimedSegment);
}
void SMGPSData::setTimedSegment(const std::shared_ptr<SMTimedSegment>& value) {
    setObjectAt(kTimedSegment, value);
}
// The sample has no column for this: the split is the SMSplits record whose kGPSData holds this
// sample's ID.
std::shared_ptr<SMSplits> SMGPSData::split() const {
    return inverseToOne<SMSplits>(SMSplits::kGPSData);
}
// Goes through replaceInverseToOne, so any other SMSplits pointing here is unlinked first; nullptr
// unlinks all of them.
void SMGPSData::setSplit(const std::shared_ptr<SMSplits>& value) {
    replaceInverseToOne(SMSplits::kEntity, SMSplits::kGPSData, value);
}
std::vector<std::shared_ptr<SMPhoto>> SMGPSData::photos() const {
    return toMany<SMPhoto>(SMPhoto::kLocation);
}
void SMGPSData::addPhotosObject(const std::shared_ptr<SMPhoto>& value) {
    linkRelated(value, SMPhoto::kLocation);
}
void SMGPSData::removePhotosObject(const std::shared_ptr<SMPhoto>& value) {
    unlinkRelated(value, SMPhoto::kLocation);
}
void SMGPSData::setPhotos(const std::vector<std::shared_ptr<SMPhoto>>& value) {
    replaceRelated(SMPhoto::kEntity, SMPhoto::kLocation, {value.begin(), value.end()});
}

// An absent capture time becomes a default platform::Date rather than an empty value.
platform::Location SMGPSData::getCLLocation() const {
    return platform::Location{latitude(),         longitude(),
                              altitude(),         horizontalAccuracy(),
                              verticalAccuracy(), timecaptured().value_or(platform::Date())};
}

void SMGPSData::setLocation(const platform::Location& location) {
    setLatitude(location.latitude);
    setLongitude(location.longitude);
    setAltitude(location.altitude);
    setHorizontalAccuracy(location.horizontalAccuracy);
    setVerticalAccuracy(location.verticalAccuracy);
    setTimecaptured(location.timestamp);
}
