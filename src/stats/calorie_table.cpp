/*
 * Gives a calorie factor for an activity label and a speed from threshold tables for each
 * activity, and gives a default body weight by sex code when none is known.
 */
#include "stats/calorie_table.h"

#include <span>

namespace stats {

namespace {

struct CalorieRow {
    float thresholdMilesPerHour;
    float factor;
};

// Used for labels without a table and for speeds below a table's first threshold.
constexpr float kOtherActivityFactor = 5.1f;

constexpr CalorieRow kRunning[] = {{0, 1},     {3, 4},     {5, 8},        {5.2f, 9},  {6, 10},
                                   {6.7f, 11}, {7, 11.5f}, {7.5f, 12.5f}, {8, 13.5f}, {8.6f, 14},
                                   {9, 15},    {10, 16},   {10.9f, 18}};
constexpr CalorieRow kCycling[] = {{0, 1}, {3, 4}, {10, 6}, {12, 8}, {14, 10}, {16, 12}, {20, 16}};
constexpr CalorieRow kWalking[] = {{0, 1}, {3, 4}, {10, 5.1f}, {20, 8}};

// The label must already be in upper case to match; any other label gives an empty table.
std::span<const CalorieRow> tableFor(const std::string& upperCaseLabel) {
    if (upperCaseLabel == "CYCLING") return kCycling;
    if (upperCaseLabel == "RUNNING") return kRunning;
    if (upperCaseLabel == "WALKING") return kWalking;
    return {};
}

}  // namespace

// The last row whose threshold is not above the speed wins, so rows must stay in ascending order.
// Example: running at 6.5 passes 0, 3, 5, 5.2 and 6, stops at 6.7, and gives 10. A negative speed
// stops at the first row and keeps 5.1.
float calorieFactor(const std::string& upperCaseLabel, float speedMilesPerHour) {
    float factor = kOtherActivityFactor;
    for (const auto& row : tableFor(upperCaseLabel)) {
        if (row.thresholdMilesPerHour > speedMilesPerHour) break;
        factor = row.factor;
    }
    return factor;
}

// A weight of 0 means unknown. Codes 1 and 2 each have a default, and every other code gets the
// third value.
double calorieWeight(double weight, std::int64_t sex) {
    if (weight != 0) return weight;
    switch (sex) {
        case 1:
            return 86.6;
        case 2:
            return 74.4;
        default:
            return 80.5;
    }
}

}  // namespace stats
