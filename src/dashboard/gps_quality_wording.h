#pragma once

#include <cstdint>
#include <optional>

// The wording of the positioning quality on the timer panel, by the horizontal accuracy of the
// current fix in metres (larger is worse).
class SMGpsQualityWording {
  public:
    static constexpr const char* kExcellentKey = "dashboard.timer.mainPanel.gps.excellent";
    static constexpr const char* kGoodKey = "dashboard.timer.mainPanel.gps.good";
    static constexpr const char* kBadKey = "dashboard.timer.mainPanel.gps.bad";
    static constexpr const char* kUnknownKey = "dashboard.timer.mainPanel.gps.unknown";

    // The localisation key: unknown while the recorder waits for a fix (state 0) or has none,
    // else excellent below 25 m, good below 50 m, bad below 130 m and unknown from there on.
    static const char* keyForAccuracy(std::int64_t recorderState,
                                      std::optional<double> horizontalAccuracy);
};
