/*
 * Links a note to its owning activity through the kParentActivity to-one relationship slot.
 */
#include "data/activity_meta.h"

#include "data/activity.h"

std::shared_ptr<SMActivity> SMActivityMeta::parentActivity() const {
    return toOne<SMActivity>(kParentActivity);
}
void SMActivityMeta::setParentActivity(const std::shared_ptr<SMActivity>& value) {
    setObjectAt(kParentActivity, value);
}
