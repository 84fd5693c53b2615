/*
 * Table test of `keyForAccuracy`: waiting on GPS or no accuracy gives the unknown key, otherwise
 * accuracy below 25 is excellent, below 50 good, below 130 bad, and 130 or more unknown again.
 */
#include "dashboard/gps_quality_wording.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/activity.h"

namespace {

TEST(GpsQualityWordingTest, AccuracyBandsAndTheWaitForAFix) {
    using W = SMGpsQualityWording;
    const struct {
        std::int64_t state;
        std::optional<double> accuracy;
        const char* key;
    } cases[] = {
        {SMActivity::kStateWaitingOnGps, 5, W::kUnknownKey},
        {SMActivity::kStateEmpty, 5, W::kExcellentKey},
        {SMActivity::kStateRecording, 24.9, W::kExcellentKey},
        {SMActivity::kStateRecording, 25, W::kGoodKey},
        {SMActivity::kStateRecording, 49.9, W::kGoodKey},
        {SMActivity::kStatePaused, 50, W::kBadKey},
        {SMActivity::kStatePaused, 129.9, W::kBadKey},
        {SMActivity::kStateSoftStop, 130, W::kUnknownKey},
        {SMActivity::kStateRecording, std::nullopt, W::kUnknownKey},
    };
    for (const auto& c : cases) {
        // A missing accuracy is shown as -1 in the trace.
        SCOPED_TRACE(testing::Message()
                     << "state " << c.state << ", accuracy " << c.accuracy.value_or(-1));
        EXPECT_EQ(std::string(W::keyForAccuracy(c.state, c.accuracy)), c.key);
    }
}

}  // namespace
