#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "data/activity.h"
#include "data/activity_dao.h"
#include "data/object_context.h"
#include "data/timed_segment.h"
#include "platform/date.h"
#include "platform/notification_center.h"

namespace stats {

// One stored sample, reduced to what the live statistics read. Metres and seconds.
struct SampleReading {
    platform::Date timecaptured;
    std::int64_t objectID = 0;
    double distance = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = 0;
};

// The samples of one timed segment in capture order (equal times by record ID), with running
// sums, so that distance and height gained over the samples taken before any instant are read
// in logarithmic time however long the segment is.
class SegmentSamples {
  public:
    // How many samples were captured strictly before `time`.
    std::size_t countBefore(platform::Date time) const;
    // Sum of `distance` over the first `count` samples.
    double distanceOfFirst(std::size_t count) const { return distanceSums_[count]; }
    // Height gained over the consecutive pairs among the first `count` samples.
    double climbOfFirst(std::size_t count) const { return climbSums_[count]; }
    const SampleReading& operator[](std::size_t index) const { return samples_[index]; }
    std::size_t size() const { return samples_.size(); }

    // Adds a sample in its place; cheap when it is the newest.
    void insert(const SampleReading& sample);

    // What one pair of consecutive samples adds to the height gained: the rise from the earlier
    // to the later one, in single precision, when both altitudes are trustworthy (vertical
    // accuracy above 0 and below 100 metres); else 0.
    static float climbBetween(const SampleReading& earlier, const SampleReading& later);

  private:
    std::vector<SampleReading> samples_;
    std::vector<double> distanceSums_{0.0};  // [i]: over the first i samples
    std::vector<double> climbSums_{0.0};     // [i]: over the pairs within the first i samples
};

// Every stored sample of one activity, grouped by timed segment, kept up to date by reading
// only what was stored since the last look: a pass costs a query for the newest samples however
// many are stored. The saves of the thread's contexts are watched for what that reading cannot
// see: a sample stored with a capture time before the newest one already seen (a receiver that
// corrects its clock), and a sample changed or deleted after it was read. Either makes the next
// refresh read the whole activity again. Saves made on other threads reach this thread's context
// as merges, which post nothing, and are not seen. Main thread only, like the context whose
// records it reads.
class ActivitySampleIndex {
  public:
    ActivitySampleIndex();
    ActivitySampleIndex(const ActivitySampleIndex&) = delete;
    ActivitySampleIndex& operator=(const ActivitySampleIndex&) = delete;

    // Takes in what was stored for `activity` since the last call (everything after `clear`,
    // when the activity changes or when a save has touched samples already read) and forgets
    // the samples of segments no longer in `segments`.
    void refresh(SMActivityDAO& dao, const std::shared_ptr<SMActivity>& activity,
                 const std::vector<std::shared_ptr<SMTimedSegment>>& segments);
    // Takes in one sample of `activity` that the caller has just made, without reading the
    // store (what was read for another activity is forgotten first).
    void add(const SMActivity& activity, const SMGPSData& sample);
    void clear();

    // Whether a refresh may find something new: after `clear`, and after a save of this thread
    // stored, changed or deleted samples or timed segments; a refresh clears it.
    bool needsRefresh() const { return needsRefresh_; }

    // Every sample of the activity, whatever its capture time.
    std::size_t sampleCount() const { return sampleCount_; }
    // The segment's samples; nothing when none is stored for it.
    const SegmentSamples* samplesOf(const SMTimedSegment& segment) const;

  private:
    void take(const SMGPSData& sample);
    bool holds(std::int64_t sampleID) const;
    void forgetSegmentsOtherThan(const std::vector<std::shared_ptr<SMTimedSegment>>& segments);
    void noteSave(const data::ContextDidSaveInfo& info);
    // A sample saved as new or changed that the reading by capture time will not bring in.
    bool escapesReading(const data::SavedObject& saved, bool updated) const;

    std::int64_t activityID_ = 0;
    std::optional<platform::Date> newestCapture_;
    std::vector<std::int64_t> heldIDs_;  // ascending: record IDs grow as samples are made
    std::unordered_map<std::int64_t, SegmentSamples> segments_;  // by segment record ID
    std::size_t sampleCount_ = 0;
    bool needsFullReading_ = false;
    bool needsRefresh_ = true;
    std::thread::id ownerThread_ = std::this_thread::get_id();
    platform::ObserverToken saves_;
};

}  // namespace stats
