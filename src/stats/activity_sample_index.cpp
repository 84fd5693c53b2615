/*
 * Keeps an index of every stored GPS sample of one activity. `take` records each sample's ID in
 * the ascending `heldIDs_` and counts it. It also files each sample that has a capture time and a
 * segment under that segment's `SegmentSamples`, which keeps running sums of distance and climb.
 * `refresh` reads either the whole activity or only the samples from `newestCapture_` on. `add`
 * takes in one sample without reading the store. A save observer on the owning thread sets
 * `needsRefresh_`, and it sets `needsFullReading_` when a save holds something the reading by time
 * would miss.
 */
#include "stats/activity_sample_index.h"

#include <algorithm>
#include <any>
#include <variant>

#include "data/core_data_context.h"
#include "platform/environment.h"

namespace stats {

namespace {

// Breaking ties by record ID keeps the order strict, so samples with equal times sort by ID.
bool capturedBefore(const SampleReading& left, const SampleReading& right) {
    if (left.timecaptured != right.timecaptured) return left.timecaptured < right.timecaptured;
    return left.objectID < right.objectID;
}

// An attribute holding anything but an integer ID (such as no relation) gives nothing.
std::optional<std::int64_t> relatedID(const data::ManagedObject& object, std::size_t attribute) {
    const data::Value value = object.valueAt(attribute);
    const auto* id = std::get_if<std::int64_t>(&value);
    return id ? std::optional<std::int64_t>(*id) : std::nullopt;
}

}  // namespace

// Binary search over the samples sorted by time. Example: for times 10, 20, 20, 30 and a `time` of
// 20, the result is 1.
std::size_t SegmentSamples::countBefore(platform::Date time) const {
    const auto end =
        std::partition_point(samples_.begin(), samples_.end(),
                             [&](const auto& sample) { return sample.timecaptured < time; });
    return static_cast<std::size_t>(end - samples_.begin());
}

// A vertical accuracy of 0 or below is treated as unknown. A descent adds nothing. Example:
// altitude 12.0 to 15.5 with accuracies 5 and 8 adds 3.5; an accuracy of 100 makes it 0.
float SegmentSamples::climbBetween(const SampleReading& earlier, const SampleReading& later) {
    auto trustworthy = [](double accuracy) { return accuracy > 0 && accuracy < 100; };
    if (!trustworthy(earlier.verticalAccuracy) || !trustworthy(later.verticalAccuracy)) return 0;
    const auto rise = static_cast<float>(later.altitude - earlier.altitude);
    return rise > 0 ? rise : 0;
}

// `upper_bound` places the sample after others with the same time and smaller ID. Sums are
// recomputed only from its index onward. Appending to 3 samples therefore recomputes only entry 4,
// while an early insert recomputes the rest, including the climb of the pair it now ends.
void SegmentSamples::insert(const SampleReading& sample) {
    const auto place = std::upper_bound(samples_.begin(), samples_.end(), sample, capturedBefore);
    const auto index = static_cast<std::size_t>(place - samples_.begin());
    samples_.insert(place, sample);
    // Each sum vector has one more entry than there are samples, and entry 0 stays 0.
    distanceSums_.resize(samples_.size() + 1);
    climbSums_.resize(samples_.size() + 1);
    for (std::size_t i = index; i < samples_.size(); ++i) {
        distanceSums_[i + 1] = distanceSums_[i] + samples_[i].distance;
        climbSums_[i + 1] =
            climbSums_[i] + (i > 0 ? climbBetween(samples_[i - 1], samples_[i]) : 0);
    }
}

ActivitySampleIndex::ActivitySampleIndex() {
    // Without an installed environment or notification center, no saves are watched, so no save
    // sets either flag.
    if (!platform::Environment::isInstalled() || !platform::env().notifications) return;
    saves_ = platform::env().notifications->addObserver(
        data::kObjectContextDidSaveNotification, [this](const platform::Notification& note) {
            // Another thread's save concerns that thread's context and records.
            if (std::this_thread::get_id() != ownerThread_) return;
            using Info = std::shared_ptr<const data::ContextDidSaveInfo>;
            // The pointer form of `any_cast` gives null on a type mismatch, and an empty pointer
            // is skipped too.
            if (const auto* info = std::any_cast<Info>(&note.object); info && *info) {
                noteSave(**info);
            }
        });
}

// Resetting `activityID_` sends the next refresh for an activity with a non-zero ID down the
// full-reading branch.
void ActivitySampleIndex::clear() {
    activityID_ = 0;
    newestCapture_.reset();
    heldIDs_.clear();
    segments_.clear();
    sampleCount_ = 0;
    needsFullReading_ = false;
    needsRefresh_ = true;
}

void ActivitySampleIndex::refresh(SMActivityDAO& dao, const std::shared_ptr<SMActivity>& activity,
                                  const std::vector<std::shared_ptr<SMTimedSegment>>& segments) {
    if (!activity) {
        clear();
        return;
    }
    if (activity->objectID() != activityID_ || needsFullReading_) {
        clear();
        activityID_ = activity->objectID();
        for (const auto& sample : dao.getOrderGPSDataForActivity(activity, true)) take(*sample);
    } else {
        // Without a capture time a sample can only have come in with the full reading.
        const auto since = newestCapture_.value_or(platform::Date(-1e300));
        for (const auto& sample : dao.getOrderGPSDataForActivity(activity, since)) take(*sample);
    }
    // Done after reading, so that samples of dropped segments come off the count.
    forgetSegmentsOtherThan(segments);
    needsRefresh_ = false;
}

void ActivitySampleIndex::add(const SMActivity& activity, const SMGPSData& sample) {
    if (activity.objectID() != activityID_) {
        clear();
        activityID_ = activity.objectID();
    }
    take(sample);
}

const SegmentSamples* ActivitySampleIndex::samplesOf(const SMTimedSegment& segment) const {
    const auto found = segments_.find(segment.objectID());
    return found == segments_.end() ? nullptr : &found->second;
}

bool ActivitySampleIndex::holds(std::int64_t sampleID) const {
    return std::binary_search(heldIDs_.begin(), heldIDs_.end(), sampleID);
}

void ActivitySampleIndex::take(const SMGPSData& sample) {
    // The reading by capture time brings the samples of the newest instant again.
    if (holds(sample.objectID())) return;
    // IDs usually arrive ascending, so an append is the fast path; otherwise the ID is inserted in
    // sorted order.
    if (heldIDs_.empty() || heldIDs_.back() < sample.objectID()) {
        heldIDs_.push_back(sample.objectID());
    } else {
        heldIDs_.insert(std::lower_bound(heldIDs_.begin(), heldIDs_.end(), sample.objectID()),
                        sample.objectID());
    }
    // Counted even without a capture time or segment, so `sampleCount_` can exceed the samples
    // filed under segments.
    ++sampleCount_;
    // Stored lists hold only samples with a capture time: they are read by time.
    const auto captured = sample.timecaptured();
    if (!captured) return;
    if (!newestCapture_ || *captured > *newestCapture_) newestCapture_ = captured;
    const auto segment = relatedID(sample, SMGPSData::kTimedSegment);
    if (!segment) return;
    segments_[*segment].insert({*captured, sample.objectID(), sample.distance(), sample.altitude(),
                                sample.horizontalAccuracy(), sample.verticalAccuracy()});
}

// Any sample or segment in any list marks a refresh, even one of another activity. A deleted
// sample that was read forces a full reading, because the running sums cannot take a sample out.
void ActivitySampleIndex::noteSave(const data::ContextDidSaveInfo& info) {
    auto isSample = [](const data::SavedObject& saved) {
        return saved.entity == SMGPSData::kEntity;
    };
    for (const auto* list : {&info.inserted, &info.updated, &info.deleted}) {
        for (const auto& saved : *list) {
            if (isSample(saved) || saved.entity == SMTimedSegment::kEntity) needsRefresh_ = true;
        }
    }
    // No activity loaded, or a full reading already due: nothing more to check.
    if (activityID_ == 0 || needsFullReading_) return;
    for (const auto& saved : info.deleted) {
        if (isSample(saved) && holds(saved.objectID)) needsFullReading_ = true;
    }
    for (const auto& saved : info.updated) {
        if (isSample(saved) && escapesReading(saved, true)) needsFullReading_ = true;
    }
    for (const auto& saved : info.inserted) {
        if (isSample(saved) && escapesReading(saved, false)) needsFullReading_ = true;
    }
}

// For a held sample, an update escapes and an insert does not. For a sample not held, one that is
// missing or belongs to another activity does not escape. With no capture time it escapes.
// Otherwise it escapes only if captured strictly before `newestCapture_`: an equal time is read
// again, and with no newest time everything is read.
bool ActivitySampleIndex::escapesReading(const data::SavedObject& saved, bool updated) const {
    if (holds(saved.objectID)) return updated;
    const auto object =
        SMCoreDataContext::getSharedDataContext()->objectWithID(SMGPSData::kEntity, saved.objectID);
    if (!object || relatedID(*object, SMGPSData::kActivity) != activityID_) return false;
    const auto captured = static_cast<const SMGPSData&>(*object).timecaptured();
    if (!captured) return true;
    return newestCapture_ && *captured < *newestCapture_;
}

void ActivitySampleIndex::forgetSegmentsOtherThan(
    const std::vector<std::shared_ptr<SMTimedSegment>>& segments) {
    // Samples removed here lose their filing and count, but their IDs stay in `heldIDs_`, so
    // `take` ignores them if they are read again.
    std::erase_if(segments_, [&](const auto& entry) {
        const bool listed = std::any_of(segments.begin(), segments.end(), [&](const auto& segment) {
            return segment->objectID() == entry.first;
        });
        if (!listed) sampleCount_ -= entry.second.size();
        return !listed;
    });
}

}  // namespace stats
