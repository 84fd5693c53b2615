/*
 * Declares the record type for one GPS sample: typed getters and setters over numbered attributes,
 * plus relation accessors defined in the source file.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"
#include "platform/location.h"

class SMActivity;
class SMPhoto;
class SMSplits;
class SMTimedSegment;

// One stored position sample: degrees, metres, and the metres travelled to the next accepted fix.
class SMGPSData : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::GPSData;
    // Each enumerator is the attribute's position in the entity's attribute list, counted on from
    // the common attributes. Getters and setters index by it, so reordering or inserting here
    // changes which stored value each accessor reaches. Positions must stay below 64, the limit
    // setValueAt asserts for its change mask.
    enum Attribute : std::size_t {
        kLatitude = data::kCommonAttributeCount,
        kLongitude,
        kAltitude,
        kHorizontalAccuracy,
        kVerticalAccuracy,
        kTimecaptured,
        kDistance,
        kActivity,
        kTimedSegment,
    };

    SMGPSData() : ManagedObject(kEntity) {}

    // An absent value reads as 0 through doubleAt, so an unset latitude cannot be told apart from
    // the equator.
    double latitude() const { return doubleAt(kLatitude); }
    void setLatitude(double value) { setValueAt(kLatitude, data::Value(value)); }
    double longitude() const { return doubleAt(kLongitude); }
    void setLongitude(double value) { setValueAt(kLongitude, data::Value(value)); }
    double altitude() const { return doubleAt(kAltitude); }
    void setAltitude(double value) { setValueAt(kAltitude, data::Value(value)); }
    double horizontalAccuracy() const { return doubleAt(kHorizontalAccuracy); }
    void setHorizontalAccuracy(double value) {
        setValueAt(kHorizontalAccuracy, data::Value(value));
    }
    double verticalAccuracy() const { return doubleAt(kVerticalAccuracy); }
    void setVerticalAccuracy(double value) { setValueAt(kVerticalAccuracy, data::Value(value)); }
    // Stored as seconds since 1970; an absent value gives nullopt here, unlike the numeric
    // getters.
    std::optional<platform::Date> timecaptured() const { return dateAt(kTimecaptured); }
    void setTimecaptured(std::optional<platform::Date> value) { setDateAt(kTimecaptured, value); }
    double distance() const { return doubleAt(kDistance); }
    void setDistance(double value) { setValueAt(kDistance, data::Value(value)); }
    // kActivity and kTimedSegment hold the target record's ID; resolving that ID needs the sample
    // to belong to a context, otherwise the getter returns nullptr.
    std::shared_ptr<SMActivity> activity() const;
    void setActivity(const std::shared_ptr<SMActivity>& value);
    std::shared_ptr<SMTimedSegment> timedSegment() const;
    void setTimedSegment(const std::shared_ptr<SMTimedSegment>& value);
    std::shared_ptr<SMSplits> split() const;
    void setSplit(const std::shared_ptr<SMSplits>& value);
    // Found by a query for photos whose kLocation equals this sample's ID, so a sample with ID 0
    // or without a context has none.
    std::vector<std::shared_ptr<SMPhoto>> photos() const;
    void addPhotosObject(const std::shared_ptr<SMPhoto>& value);
    void removePhotosObject(const std::shared_ptr<SMPhoto>& value);
    void setPhotos(const std::vector<std::shared_ptr<SMPhoto>>& value);

    // The sample as a position fix, and the fix's values copied into the sample (time stamp
    // into `timecaptured`).
    platform::Location getCLLocation() const;
    // Touches neither distance nor any relation.
    void setLocation(const platform::Location& location);
};
