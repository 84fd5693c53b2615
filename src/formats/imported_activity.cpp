#include "formats/imported_activity.h"

#include <algorithm>

#include "data/activity_configuration.h"
#include "data/activity_dao.h"
#include "platform/date_format.h"
#include "platform/environment.h"
#include "recording/activity_recorder.h"
#include "recording/activity_splits.h"
#include "stats/general_real_time_metrics.h"
#include "stats/real_time_context.h"

namespace formats {

namespace {

// Runs the statistics passes of one imported activity, as the recorder's statistics updates
// would have: summary upkeep and splits after every pass.
class ImportedRecording {
  public:
    ImportedRecording(const std::shared_ptr<SMActivity>& activity,
                      const std::shared_ptr<SMActivityType>& activityType)
        : activity_(activity),
          context_(
              std::make_shared<SMRealTimeContext>(SMActivityConfiguration(activityType, nullptr))),
          metrics_(context_) {}

    SMActivityDAO& dao() { return context_->activityDAO(); }

    void beginStretch(const std::shared_ptr<SMTimedSegment>& segment, const IntakeSample& first) {
        segments_.push_back(segment);
        if (segments_.size() == 1) {
            context_->loadWithActivity(activity_, segment, first.location);
            context_->updateActivityState(SMActivity::kStateRecording);
        }
    }

    // A fix has come in; `stored` is the sample its arrival stored, if any.
    void fixArrived(const std::shared_ptr<SMTimedSegment>& segment, const IntakeSample& fix,
                    std::shared_ptr<SMGPSData> stored) {
        context_->updateWithTimedSegment(segment, fix.location);
        pass(fix.location.timestamp, std::move(stored));
    }

    // The stretch's last fix is stored as it closes, and the next tick takes it in.
    void endStretch(const std::shared_ptr<SMGPSData>& last, platform::Date lastFixTime) {
        pass(lastFixTime.dateByAddingTimeInterval(SMActivityRecorder::kStatisticsTickInterval),
             last);
    }

  private:
    void pass(platform::Date time, std::shared_ptr<SMGPSData> stored) {
        // Time never goes backwards, even where a stretch begins within a tick of the last.
        evaluated_ = std::max(evaluated_, time);
        std::vector<std::shared_ptr<SMGPSData>> made;
        if (stored) made.push_back(std::move(stored));
        metrics_.recalculateAt(evaluated_, segments_, made);
        updateActivitySummary(*activity_, metrics_, *context_);
        splits_.recalculateSplits(*context_, metrics_);
    }

    std::shared_ptr<SMActivity> activity_;
    std::shared_ptr<SMRealTimeContext> context_;
    SMGeneralRealTimeMetrics metrics_;
    SMActivitySplits splits_;
    std::vector<std::shared_ptr<SMTimedSegment>> segments_;
    platform::Date evaluated_;
};

}  // namespace

std::shared_ptr<SMActivity> buildImportedActivity(
    const std::vector<std::vector<IntakeSample>>& stretches,
    const std::shared_ptr<SMActivityType>& activityType, const std::string& label,
    const std::function<void()>& fixDone) {
    SMActivityDAO dao;
    const platform::Date start = stretches.front().front().location.timestamp;
    auto activity = dao.newActivityWithStartTime(start, activityType);
    activity->setLabel(
        !label.empty() ? label
                       : platform::date_format::mediumDateShortTime(start, platform::env().locale));
    activity->setShare(false);
    activity->setState(SMActivity::kStateComplete);
    activity->setEndTime(stretches.back().back().location.timestamp);

    ImportedRecording recording(activity, activityType);
    for (const auto& stretch : stretches) {
        auto segment =
            dao.newTimedSegmentWithStartTime(stretch.front().location.timestamp, activity);
        segment->setState(SMActivity::kStateComplete);
        segment->setEndTime(stretch.back().location.timestamp);
        recording.beginStretch(segment, stretch.front());
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            // The live intake stores a fix when the next one is accepted.
            std::shared_ptr<SMGPSData> stored;
            if (i > 0) {
                stored = dao.newGPSDataForActivity(activity, segment, stretch[i - 1].location,
                                                   stretch[i - 1].distance);
            }
            recording.fixArrived(segment, stretch[i], std::move(stored));
            if (fixDone) fixDone();
        }
        const auto& last = stretch.back();
        recording.endStretch(
            dao.newGPSDataForActivity(activity, segment, last.location, last.distance),
            last.location.timestamp);
    }
    return activity;
}

}  // namespace formats
