/*
 * Links a timed segment to its related records. Its activity is held in its own slot. Its samples
 * are those whose timed-segment attribute points back at it, so listing, adding, removing and
 * replacing them all go through that attribute on the samples' side.
 */
#include "data/timed_segment.h"

#include "data/activity.h"
#include "data/gps_data.h"

std::shared_ptr<SMActivity> SMTimedSegment::activity() const {
    return toOne<SMActivity>(kActivity);
}
void SMTimedSegment::setActivity(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kActivity, value);
}
std::vector<std::shared_ptr<SMGPSData>> SMTimedSegment::GPSData() const {
    return toMany<SMGPSData>(SMGPSData::kTimedSegment);
}
void SMTimedSegment::addGPSDataObject(const std::shared_ptr<SMGPSData>& value) {
    linkRelated(value, SMGPSData::kTimedSegment);
}
void SMTimedSegment::removeGPSDataObject(const std::shared_ptr<SMGPSData>& value) {
    unlinkRelated(value, SMGPSData::kTimedSegment);
}
void SMTimedSegment::setGPSData(const std::vector<std::shared_ptr<SMGPSData>>& value) {
    replaceRelated(SMGPSData::kEntity, SMGPSData::kTimedSegment, {value.begin(), value.end()});
}
