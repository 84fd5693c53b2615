/*
 * Reads and writes the workout record through one table of 28 element names and member pointers,
 * so reading and writing share the same names and members.
 */
#include "service/vlpub_workout.h"

#include <array>

#include "service/soap_record_fields.h"

namespace {

using W = VLPUBWorkout;
// The declared size must match the entries listed. More entries fail to compile, and fewer leave
// value-initialized entries at the end.
const std::array<SoapField<W>, 28> kFields = {{
    {"WorkoutId", &W::WorkoutId},
    {"WorkoutDay", &W::WorkoutDay},
    {"WorkoutTypeDescription", &W::WorkoutTypeDescription},
    {"PlannedDistanceInMeters", &W::PlannedDistanceInMeters},
    {"DistanceInMeters", &W::DistanceInMeters},
    {"PowerAverage", &W::PowerAverage},
    {"PowerMaximum", &W::PowerMaximum},
    {"TimeTotalInSeconds", &W::TimeTotalInSeconds},
    {"PlannedTimeTotalInSeconds", &W::PlannedTimeTotalInSeconds},
    {"VelocityMaximum", &W::VelocityMaximum},
    {"VelocityAverage", &W::VelocityAverage},
    {"CadenceMaximum", &W::CadenceMaximum},
    {"CadenceAverage", &W::CadenceAverage},
    {"HeartRateMaximum", &W::HeartRateMaximum},
    {"HeartRateMinimum", &W::HeartRateMinimum},
    {"HeartRateAverage", &W::HeartRateAverage},
    {"StartTime", &W::StartTime},
    {"ElevationGain", &W::ElevationGain},
    {"ElevationLoss", &W::ElevationLoss},
    {"ElevationMinimum", &W::ElevationMinimum},
    {"ElevationMaximum", &W::ElevationMaximum},
    {"ElevationAverage", &W::ElevationAverage},
    {"Description", &W::Description},
    {"AthleteComments", &W::AthleteComments},
    {"CoachComments", &W::CoachComments},
    {"WorkoutCode", &W::WorkoutCode},
    {"Title", &W::Title},
    {"StartTimePlanned", &W::StartTimePlanned},
}};

}  // namespace

void VLPUBWorkout::initWithNode(const platform::xml::Node& node) {
    readFields<W>(*this, node, kFields);
}

std::string VLPUBWorkout::serializeElements() const {
    return serializeFields<W>(*this, kFields);
}
