#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/activity.h"
#include "data/activity_meta.h"
#include "data/activity_type.h"
#include "data/gps_data.h"
#include "data/gps_point.h"
#include "data/photo.h"
#include "data/profile.h"
#include "data/split_time.h"
#include "data/splits.h"
#include "data/timed_segment.h"
#include "platform/date.h"
#include "platform/location.h"

// Activities and everything hanging off them (segments, samples, splits, photos, notes) and the
// profile's activity types: creating, fetching, saving and deleting. Stateless; create one where
// needed. Every operation works on the calling thread's context and its records stay on that
// thread. "Saves" means the context is saved at once; a failed save keeps the records in the
// context for the next one. Fetch failures give empty results.
class SMActivityDAO {
  public:
    static constexpr int kPhotoMaxSide = 600;
    static constexpr const char* kUserCommentsMetaName = "userComments";
    // Key-value entries the activity-type editor leaves for a rename.
    static constexpr const char* kCanEditNameKey = "ACTIVITY_CAN_EDIT_NAME";
    static constexpr const char* kActivityUuidKey = "ACTIVITY_UUID";
    static constexpr const char* kLastUpdatedKey = "LAST_UPDATED";

    // --- creating and changing records ---
    // New activity of the current profile starting at `startTime` (also its time stamps). Saves.
    std::shared_ptr<SMActivity> addActivityWithStartTime(
        platform::Date startTime, const std::shared_ptr<SMActivityType>& activityType);
    // New segment of `activity` starting at `startTime`. Saves.
    std::shared_ptr<SMTimedSegment> addTimedSegmentWithStartTime(
        platform::Date startTime, const std::shared_ptr<SMActivity>& activity);
    // New sample of the activity and segment from the fix (no fix: zero coordinates and time
    // stamps taken from now), `distance` metres to the next fix. Saves. Returns the sample.
    std::shared_ptr<SMGPSData> addGPSDataToActivity(
        const std::shared_ptr<SMActivity>& activity,
        const std::shared_ptr<SMTimedSegment>& timedSegment,
        const std::optional<platform::Location>& gpsLocationData, double distance);
    // The three above and addActivityMetaToActivity without the save, for a caller that writes
    // a whole activity in one transaction of its own (an import).
    std::shared_ptr<SMActivity> newActivityWithStartTime(
        platform::Date startTime, const std::shared_ptr<SMActivityType>& activityType);
    std::shared_ptr<SMTimedSegment> newTimedSegmentWithStartTime(
        platform::Date startTime, const std::shared_ptr<SMActivity>& activity);
    std::shared_ptr<SMGPSData> newGPSDataForActivity(
        const std::shared_ptr<SMActivity>& activity,
        const std::shared_ptr<SMTimedSegment>& timedSegment,
        const std::optional<platform::Location>& gpsLocationData, double distance);
    std::shared_ptr<SMActivityMeta> newActivityMetaForActivity(
        const std::shared_ptr<SMActivity>& activity, const std::string& withValue,
        const std::string& andName);
    // New split ending at `GPSData`. Not saved.
    std::shared_ptr<SMSplits> createSMSplitWithActivity(const std::shared_ptr<SMActivity>& activity,
                                                        const std::shared_ptr<SMGPSData>& GPSData);
    // New photo at the sample: `image` (the picture's encoded bytes) turned upright, scaled to at
    // most kPhotoMaxSide pixels on its longer side and written as PNG to the photo's file. Not
    // saved. Nothing (reason in `error`) when the bytes are not a picture or the file cannot be
    // written; nothing is added then.
    std::shared_ptr<SMPhoto> createSMPhotoWithActivity(const std::shared_ptr<SMActivity>& activity,
                                                       const std::shared_ptr<SMGPSData>& GPSData,
                                                       const std::string& image,
                                                       std::string* error = nullptr);
    // New note on the activity. Saves.
    std::shared_ptr<SMActivityMeta> addActivityMetaToActivity(
        const std::shared_ptr<SMActivity>& activity, const std::string& withValue,
        const std::string& andName);
    // New complete (state 4) manual activity of the current profile. Saves.
    std::shared_ptr<SMActivity> createManualActivityWithLabel(
        const std::string& label, const std::shared_ptr<SMActivityType>& activityType,
        double duration, platform::Date startTime, double distance);
    void addLabel(const std::string& label, const std::shared_ptr<SMActivity>& toActivity);
    // New activity type owned by `profile`. Not saved.
    std::shared_ptr<SMActivityType> createActivityTypeWithProfile(
        const std::shared_ptr<SMProfile>& profile, std::string* error = nullptr);
    // Adds the type named `label` to the profile, as the activity-type settings screen does: a
    // type of the same name in any case (soft-deleted ones too) is revived; when renaming
    // (kCanEditNameKey set) the type named by kActivityUuidKey is replaced by a new one with
    // this label, its activities moving to the new type; otherwise a new type is made. Saves.
    // Returns the revived or new type.
    std::shared_ptr<SMActivityType> saveActivityTypeWithLabel(
        const std::string& label, const std::shared_ptr<SMProfile>& profile);
    // Empty records carrying only `uuid`, for records read from their JSON form. Not saved.
    std::shared_ptr<SMActivity> createActivityWithUuid(const std::string& uuid);
    std::shared_ptr<SMTimedSegment> createTimedSegmentWithUuid(const std::string& uuid);
    std::shared_ptr<SMGPSData> createGPSDataWithUuid(const std::string& uuid);
    std::shared_ptr<SMSplits> createSplitsWithUuid(const std::string& uuid);
    std::shared_ptr<SMPhoto> createPhotoWithUuid(const std::string& uuid);

    // --- deleting (from the store, not the soft-delete flag) ---
    // Removes the segment with its samples. Saves.
    void deleteTimedSegment(const std::shared_ptr<SMTimedSegment>& timedSegment);
    // Removes the activity with its segments, samples, splits, photos and notes. Saves.
    void deleteActivity(const std::shared_ptr<SMActivity>& activity);

    // --- saving ---
    bool saveUpdates(std::string* error);
    void saveUpdates();
    void saveUpdatesAndSync();

    // --- queries ---
    // The profile's activities, newest created first; soft-deleted ones only when asked.
    std::vector<std::shared_ptr<SMActivity>> getActivitiesListWithProfile(
        const std::shared_ptr<SMProfile>& profile, bool showdeleted);
    std::vector<std::shared_ptr<SMActivity>> getActivitiesListWithError(std::string* error,
                                                                        bool showdeleted);
    // The profile's activities not soft-deleted that started at or after `date`, oldest first.
    std::vector<std::shared_ptr<SMActivity>> getActivitiesNotOlderThanDate(
        platform::Date date, const std::shared_ptr<SMProfile>& withProfile);
    // All the profile's activity types, soft-deleted ones included, oldest first.
    std::vector<std::shared_ptr<SMActivityType>> getActivityTypesListWithProfile(
        const std::shared_ptr<SMProfile>& profile, std::string* error = nullptr);
    std::vector<std::shared_ptr<SMSplits>> getOrderedSMSplitsWithActivity(
        const std::shared_ptr<SMActivity>& activity, bool ascending);
    // Samples in capture order.
    std::vector<std::shared_ptr<SMGPSData>> getOrderGPSDataForActivity(
        const std::shared_ptr<SMActivity>& activity, bool ascending);
    // Only the samples captured at or after `capturedSince`, oldest first: what a reader that has
    // seen everything up to that instant still has to take in.
    std::vector<std::shared_ptr<SMGPSData>> getOrderGPSDataForActivity(
        const std::shared_ptr<SMActivity>& activity, platform::Date capturedSince);
    std::vector<std::shared_ptr<SMGPSData>> getOrderGPSDataForTimedSegment(
        const std::shared_ptr<SMTimedSegment>& timedSegment, bool ascending);
    // Only the samples captured before `currentTime`.
    std::vector<std::shared_ptr<SMGPSData>> getOrderGPSDataForTimedSegment(
        const std::shared_ptr<SMTimedSegment>& timedSegment, bool ascending,
        platform::Date currentTime);
    // The values of samples and splits without their records, for reading whole tracks and the
    // splits of many activities (pending changes included, as in the fetches above):
    // the activity's samples in capture order;
    std::vector<SMGPSPoint> getOrderGPSPointsForActivity(
        const std::shared_ptr<SMActivity>& activity, bool ascending);
    // the samples of the segment, or of the activity, in capture order (ties in the store's
    // order); none for a record of no context;
    std::vector<SMGPSPoint> getOrderGPSPointsOfTimedSegment(const SMTimedSegment& timedSegment);
    std::vector<SMGPSPoint> getOrderGPSPointsOfActivity(const SMActivity& activity);
    // the splits of each of these activities (soft-deleted ones too), by activity object ID, in
    // one read.
    std::unordered_map<std::int64_t, std::vector<SMSplitTime>> getSplitTimesOfActivities(
        const std::vector<std::shared_ptr<SMActivity>>& activities);
    std::vector<std::shared_ptr<SMPhoto>> getPhotosForActivity(
        const std::shared_ptr<SMActivity>& activity);
    // The notes of any activity named `name` that hold `value`.
    std::vector<std::shared_ptr<SMActivityMeta>> getActivityMetaWithName(const std::string& name,
                                                                         const std::string& value);
    // The record of entity `objectType` (e.g. "SMActivity") with this uuid, when exactly one has
    // it.
    std::shared_ptr<data::ManagedObject> findObjectByUuid(const std::string& uuid,
                                                          const std::string& objectType);
    std::shared_ptr<SMActivity> findActivityByUuid(const std::string& uuid);
    std::shared_ptr<SMTimedSegment> findTimedSegmentByUuid(const std::string& uuid);
    std::shared_ptr<SMGPSData> findGPSDataByUuid(const std::string& uuid);
    std::shared_ptr<SMSplits> findSplitsByUuid(const std::string& uuid);
    std::shared_ptr<SMPhoto> findPhotoByUuid(const std::string& uuid);
    std::shared_ptr<SMProfile> getCurrentProfile();
};
