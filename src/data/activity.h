/*
 * Declares SMActivity, a managed object whose scalar fields are addressed by the Attribute
 * indices. Its getters and setters read and write those slots through the ManagedObject helpers.
 * Booleans are stored as the integers 0 and 1, the state as an integer code, and the label and the
 * two times as optional values that may be absent. To-one relationships have their own slots here,
 * while the to-many relationships and the race-against link are reached through the related
 * records and implemented out of line.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

// Forward declarations are enough here because the relationship accessors only pass shared
// pointers to these types.
class SMActivityMeta;
class SMActivityType;
class SMGPSData;
class SMPhoto;
class SMProfile;
class SMRaceAgainst;
class SMSplits;
class SMTimedSegment;
class SMWorkout;

// One recorded or manually entered activity. State: the recorder's codes below; duration in
// seconds of moving time; kmDistance in kilometres; avgPace in seconds per kilometre, whatever
// unit the user reads; metersClimbed in metres; burned in kilocalories. Deleting it deletes its
// segments, samples, splits, photos and notes.
class SMActivity : public data::ManagedObject {
public:
    // Passed to the ManagedObject constructor, so every SMActivity is created as a record of this
    // kind.
    static constexpr data::EntityKind kEntity = data::EntityKind::Activity;
    // The recording state codes, stored on activities and segments.
    static constexpr std::int64_t kStateWaitingOnGps = 0;
    static constexpr std::int64_t kStateEmpty = 1;
    static constexpr std::int64_t kStateRecording = 3;
    // createManualActivityWithLabel stores this value, 4, on manual entries.
    static constexpr std::int64_t kStateComplete = 4;
    static constexpr std::int64_t kStatePaused = 5;
    static constexpr std::int64_t kStateSoftStop = 6;
    enum Attribute : std::size_t {
        // Numbering continues after the common attributes every managed object has, so these
        // indices do not overlap them. Inserting or reordering a member changes every later index.
        kLabel = data::kCommonAttributeCount,
        kStartTime,
        kEndTime,
        kState,
        kDuration,
        kKmDistance,
        kAvgPace,
        kMetersClimbed,
        kBurned,
        kSteps,
        kManual,
        kShare,
        // The three to-one links are attribute slots like the scalars; the to-many links have no
        // slot here.
        kActivityType,
        kWorkout,
        kParentProfile,
    };

    SMActivity() : ManagedObject(kEntity) {}

    // Absent when no label is stored.
    std::optional<std::string> label() const { return stringAt(kLabel); }
    void setLabel(const std::optional<std::string>& value) { setStringAt(kLabel, value); }
    std::optional<platform::Date> startTime() const { return dateAt(kStartTime); }
    void setStartTime(std::optional<platform::Date> value) { setDateAt(kStartTime, value); }
    std::optional<platform::Date> endTime() const { return dateAt(kEndTime); }
    void setEndTime(std::optional<platform::Date> value) { setDateAt(kEndTime, value); }
    // One of the kState codes; the setter does not check that the value is one of them.
    std::int64_t state() const { return integerAt(kState); }
    void setState(std::int64_t value) { setValueAt(kState, data::Value(value)); }
    double duration() const { return doubleAt(kDuration); }
    void setDuration(double value) { setValueAt(kDuration, data::Value(value)); }
    double kmDistance() const { return doubleAt(kKmDistance); }
    void setKmDistance(double value) { setValueAt(kKmDistance, data::Value(value)); }
    double avgPace() const { return doubleAt(kAvgPace); }
    void setAvgPace(double value) { setValueAt(kAvgPace, data::Value(value)); }
    double metersClimbed() const { return doubleAt(kMetersClimbed); }
    void setMetersClimbed(double value) { setValueAt(kMetersClimbed, data::Value(value)); }
    double burned() const { return doubleAt(kBurned); }
    void setBurned(double value) { setValueAt(kBurned, data::Value(value)); }
    std::int64_t steps() const { return integerAt(kSteps); }
    void setSteps(std::int64_t value) { setValueAt(kSteps, data::Value(value)); }
    bool manual() const { return boolAt(kManual); }
    // Stored as the integer 1 or 0, which boolAt reads back.
    void setManual(bool value) { setValueAt(kManual, data::Value(std::int64_t{value ? 1 : 0})); }
    bool share() const { return boolAt(kShare); }
    void setShare(bool value) { setValueAt(kShare, data::Value(std::int64_t{value ? 1 : 0})); }
    std::shared_ptr<SMActivityType> activityType() const;
    void setActivityType(const std::shared_ptr<SMActivityType>& value);
    std::shared_ptr<SMWorkout> workout() const;
    void setWorkout(const std::shared_ptr<SMWorkout>& value);
    std::shared_ptr<SMProfile> parentProfile() const;
    void setParentProfile(const std::shared_ptr<SMProfile>& value);
    // The race in which this activity is the track, stored on the SMRaceAgainst side.
    std::shared_ptr<SMRaceAgainst> raceAgainstTrack() const;
    void setRaceAgainstTrack(const std::shared_ptr<SMRaceAgainst>& value);
    std::vector<std::shared_ptr<SMTimedSegment>> timedSegments() const;
    void addTimedSegmentsObject(const std::shared_ptr<SMTimedSegment>& value);
    void removeTimedSegmentsObject(const std::shared_ptr<SMTimedSegment>& value);
    void setTimedSegments(const std::vector<std::shared_ptr<SMTimedSegment>>& value);
    std::vector<std::shared_ptr<SMGPSData>> GPSData() const;
    void addGPSDataObject(const std::shared_ptr<SMGPSData>& value);
    void removeGPSDataObject(const std::shared_ptr<SMGPSData>& value);
    void setGPSData(const std::vector<std::shared_ptr<SMGPSData>>& value);
    std::vector<std::shared_ptr<SMSplits>> splits() const;
    void addSplitsObject(const std::shared_ptr<SMSplits>& value);
    void removeSplitsObject(const std::shared_ptr<SMSplits>& value);
    void setSplits(const std::vector<std::shared_ptr<SMSplits>>& value);
    std::vector<std::shared_ptr<SMPhoto>> photos() const;
    void addPhotosObject(const std::shared_ptr<SMPhoto>& value);
    void removePhotosObject(const std::shared_ptr<SMPhoto>& value);
    void setPhotos(const std::vector<std::shared_ptr<SMPhoto>>& value);
    std::vector<std::shared_ptr<SMActivityMeta>> metaData() const;
    void addMetaDataObject(const std::shared_ptr<SMActivityMeta>& value);
    void removeMetaDataObject(const std::shared_ptr<SMActivityMeta>& value);
    void setMetaData(const std::vector<std::shared_ptr<SMActivityMeta>>& value);

    // Segments plus samples plus photos plus splits.
    std::size_t getSubObjectCountOfActivity() const;
};
