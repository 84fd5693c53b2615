/*
 * Maps the recorder state and the fix's horizontal accuracy to one of four localisation keys,
 * testing the bands in rising order so the first one that holds wins.
 */
#include "dashboard/gps_quality_wording.h"

#include "data/activity.h"

const char* SMGpsQualityWording::keyForAccuracy(std::int64_t recorderState,
                                                std::optional<double> horizontalAccuracy) {
    if (recorderState == SMActivity::kStateWaitingOnGps || !horizontalAccuracy) return kUnknownKey;
    if (*horizontalAccuracy < 25) return kExcellentKey;
    if (*horizontalAccuracy < 50) return kGoodKey;
    if (*horizontalAccuracy < 130) return kBadKey;
    // A NaN accuracy fails every comparison above and lands here as well.
    return kUnknownKey;
}
