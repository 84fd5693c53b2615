#include "data/photo.h"

#include "data/activity.h"
#include "data/gps_data.h"

std::shared_ptr<SMGPSData> SMPhoto::location() const {
    return toOne<SMGPSData>(kLocation);
}
void SMPhoto::setLocation(const std::shared_ptr<SMGPSData>& value) {
    setObjectAt(kLocation, value);
}
std::shared_ptr<SMActivity> SMPhoto::parentActivity() const {
    return toOne<SMActivity>(kParentActivity);
}
void SMPhoto::setParentActivity(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kParentActivity, value);
}
