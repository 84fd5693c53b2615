#pragma once

#include <memory>
#include <vector>

#include "data/activity.h"
#include "data/splits.h"
#include "stats/general_real_time_metrics.h"
#include "stats/real_time_context.h"

// The stored summary of the activity being recorded, copied from the live statistics: duration
// in whole seconds, calories, distance in kilometres, average pace in seconds per kilometre and
// climb in metres, whatever units the user reads them in.
void updateActivitySummary(SMActivity& activity, const SMGeneralRealTimeMetrics& metrics,
                           const SMRealTimeContext& context);

// The kilometre and mile splits of one recording. Each update cuts at most one split of each
// kind (a jump over several is worked off over the following updates); a split's time is the
// elapsed time of the update that saw its threshold crossed and its sample the newest stored one
// of the current segment. Both kinds are stored for every activity; only those of the user's unit
// join the live list. Not saved here. Main thread only.
class SMActivitySplits {
  public:
    static constexpr int kKilometreSplit = 1;
    static constexpr int kMileSplit = 0;

    void recalculateSplits(SMRealTimeContext& context, SMGeneralRealTimeMetrics& metrics);
    // Goes on after the splits an unfinished activity already has, so none is cut twice.
    void continueAfterStoredSplits(const std::vector<std::shared_ptr<SMSplits>>& stored);

    float kmsplits() const { return kmsplits_; }
    double statLastSplitElapsedTimeKM() const { return statLastSplitElapsedTimeKM_; }
    float milessplits() const { return milessplits_; }
    double statLastSplitElapsedTimeMiles() const { return statLastSplitElapsedTimeMiles_; }

  private:
    void cutSplit(double distance, int distanceUnit, float& splitCount, double& lastSplitTime,
                  SMRealTimeContext& context, SMGeneralRealTimeMetrics& metrics);

    float kmsplits_ = 0;
    double statLastSplitElapsedTimeKM_ = 0;
    float milessplits_ = 0;
    double statLastSplitElapsedTimeMiles_ = 0;
};
