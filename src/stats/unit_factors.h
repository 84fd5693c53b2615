#pragma once

namespace stats {

// Conversion factors of the live statistics.
inline constexpr double kMilesPerKilometre = 0.621371192;
inline constexpr double kKilometresPerMile = 1.60934424;
inline constexpr double kKilometresPerMetre = 0.001;
inline constexpr double kFeetPerMetre = 3.2808399;
inline constexpr float kKilometresPerHourPerMetrePerSecond = 3.6f;
inline constexpr float kMilesPerHourPerMetrePerSecond = 2.2369362f;

// Distance unit code of the context for kilometres; every other code means miles.
inline constexpr int kKilometreUnit = 1;
// Altitude unit code of the context for feet; every other code means metres.
inline constexpr int kFeetUnit = 1;

// `kilometres` in the distance unit `distanceUnit`.
inline constexpr double kilometresInUnit(double kilometres, int distanceUnit) {
    return distanceUnit == kKilometreUnit ? kilometres : kilometres * kMilesPerKilometre;
}

}  // namespace stats
