#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/managed_object.h"

class SMActivity;
class SMActivityType;
class SMPreferences;
class SMWorkout;

// One user of the device. Sex: 0 not set, 1 male, 2 female; weight in kilograms (0: not entered).
class SMProfile : public data::ManagedObject {
public:
    static constexpr data::EntityKind kEntity = data::EntityKind::Profile;
    enum Attribute : std::size_t {
        kLabel = data::kCommonAttributeCount,
        kEmail,
        kPassword,
        kSex,
        kWeight,
        kHeight,
    };

    SMProfile() : ManagedObject(kEntity) {}

    std::optional<std::string> label() const { return stringAt(kLabel); }
    void setLabel(const std::optional<std::string>& value) { setStringAt(kLabel, value); }
    std::optional<std::string> email() const { return stringAt(kEmail); }
    void setEmail(const std::optional<std::string>& value) { setStringAt(kEmail, value); }
    // The account password in clear text. The record keeps it sealed (data/password_cipher.h);
    // a value stored in clear by an older version reads as it is. A password that cannot be
    // sealed leaves the stored one as it was, and setting it returns false.
    std::optional<std::string> password() const;
    bool setPassword(const std::optional<std::string>& value);
    std::int64_t sex() const { return integerAt(kSex); }
    void setSex(std::int64_t value) { setValueAt(kSex, data::Value(value)); }
    double weight() const { return doubleAt(kWeight); }
    void setWeight(double value) { setValueAt(kWeight, data::Value(value)); }
    double height() const { return doubleAt(kHeight); }
    void setHeight(double value) { setValueAt(kHeight, data::Value(value)); }
    std::vector<std::shared_ptr<SMPreferences>> preferences() const;
    void addPreferencesObject(const std::shared_ptr<SMPreferences>& value);
    void removePreferencesObject(const std::shared_ptr<SMPreferences>& value);
    void setPreferences(const std::vector<std::shared_ptr<SMPreferences>>& value);
    std::vector<std::shared_ptr<SMWorkout>> workouts() const;
    void addWorkoutsObject(const std::shared_ptr<SMWorkout>& value);
    void removeWorkoutsObject(const std::shared_ptr<SMWorkout>& value);
    void setWorkouts(const std::vector<std::shared_ptr<SMWorkout>>& value);
    std::vector<std::shared_ptr<SMActivityType>> activityTypes() const;
    void addActivityTypesObject(const std::shared_ptr<SMActivityType>& value);
    void removeActivityTypesObject(const std::shared_ptr<SMActivityType>& value);
    void setActivityTypes(const std::vector<std::shared_ptr<SMActivityType>>& value);
    std::vector<std::shared_ptr<SMActivity>> activities() const;
    void addActivitiesObject(const std::shared_ptr<SMActivity>& value);
    void removeActivitiesObject(const std::shared_ptr<SMActivity>& value);
    void setActivities(const std::vector<std::shared_ptr<SMActivity>>& value);

    // The first of the profile's preferences with this name, or none.
    std::shared_ptr<SMPreferences> getPreferenceWithName(const std::string& name) const;
};
