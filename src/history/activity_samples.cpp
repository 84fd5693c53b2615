/*
 * Answers whether an activity has stored position samples by asking the shared data context for a
 * count of matching GPS records, not by fetching them.
 */
#include "history/activity_samples.h"

#include "data/core_data_context.h"
#include "data/gps_data.h"

bool hasSamples(const std::shared_ptr<SMActivity>& activity) {
    const data::FetchRequest request{
        SMGPSData::kEntity,
        data::Predicate::where("activity", data::Comparison::Equal, activity),
        {}};
    return SMCoreDataContext::getSharedDataContext()->countForFetchRequest(request) > 0;
}
