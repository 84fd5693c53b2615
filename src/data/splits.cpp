/*
 * Defines the split's two links: each getter reads its slot through toOne typed to the linked
 * class, and each setter stores the object through setObjectAt.
 */
#include "data/splits.h"

#include "data/activity.h"
#include "data/gps_data.h"

std::shared_ptr<SMActivity> SMSplits::parentActivity() const {
    return toOne<SMActivity>(kParentActivity);
}
void SMSplits::setParentActivity(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kParentActivity, value);
}
std::shared_ptr<SMGPSData> SMSplits::GPSData() const {
    return toOne<SMGPSData>(kGPSData);
}
void SMSplits::setGPSData(const std::shared_ptr<SMGPSData>& value) {
    setObjectAt(kGPSData, value);
}
