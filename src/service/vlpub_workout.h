/*
 * Declares the workout record with typeName "Workout". Inside a VLPUBArrayOf, the list reads each
 * element child into a fresh VLPUBWorkout and writes each item under that name. Text and date
 * members stay unset until read, and numeric members start at zero. Power, cadence and heart-rate
 * values are held in 16-bit integers, while distances, speeds and elevations are doubles.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/date.h"
#include "service/soap_object.h"

// One workout of the training log, as the service reads and writes it.
class VLPUBWorkout : public SoapObject {
  public:
    std::string typeName() const override { return "Workout"; }
    void initWithNode(const platform::xml::Node& node) override;
    std::string serializeElements() const override;

    std::int32_t WorkoutId = 0;
    std::optional<platform::Date> WorkoutDay;
    std::optional<std::string> WorkoutTypeDescription;
    double PlannedDistanceInMeters = 0;
    double DistanceInMeters = 0;
    std::int16_t PowerAverage = 0;
    std::int16_t PowerMaximum = 0;
    // Durations are whole seconds in 64-bit integers.
    std::int64_t TimeTotalInSeconds = 0;
    std::int64_t PlannedTimeTotalInSeconds = 0;
    double VelocityMaximum = 0;
    double VelocityAverage = 0;
    std::int16_t CadenceMaximum = 0;
    std::int16_t CadenceAverage = 0;
    std::int16_t HeartRateMaximum = 0;
    std::int16_t HeartRateMinimum = 0;
    std::int16_t HeartRateAverage = 0;
    std::optional<platform::Date> StartTime;
    double ElevationGain = 0;
    double ElevationLoss = 0;
    double ElevationMinimum = 0;
    double ElevationMaximum = 0;
    double ElevationAverage = 0;
    std::optional<std::string> Description;
    std::optional<std::string> AthleteComments;
    std::optional<std::string> CoachComments;
    std::optional<std::string> WorkoutCode;
    std::optional<std::string> Title;
    std::optional<platform::Date> StartTimePlanned;

  protected:
    std::shared_ptr<SoapObject> makeEmpty() const override {
        return std::make_shared<VLPUBWorkout>();
    }
};
