#pragma once

#include <limits>
#include <optional>
#include <string>

class SMActivityRecorder;

// What the dashboard's panels read from the recorder to decide whether to redraw and to write
// their title row. Main thread only.
namespace dashboard_readings {

// The elapsed time of the recording, rounded down to whole seconds.
double elapsedWholeSeconds(const SMActivityRecorder& recorder);
// The horizontal accuracy of the current fix in metres; none before the first fix.
std::optional<double> currentFixAccuracy(const SMActivityRecorder& recorder);
// "GPS : <quality>", the quality worded by the accuracy of the current fix.
std::string gpsTitle(const SMActivityRecorder& recorder);

// Tells whether the elapsed whole second moved since it last said so; `start` is the second it
// takes as already seen.
class SecondWatch {
  public:
    explicit SecondWatch(double start = 0) : previousElapsedTimeToNearestSecond_(start) {}
    bool changed(const SMActivityRecorder& recorder);

  private:
    double previousElapsedTimeToNearestSecond_;
};

// Tells whether the elapsed whole second or the fix accuracy moved since it last said so.
class SecondAndAccuracyWatch {
  public:
    bool changed(const SMActivityRecorder& recorder);

  private:
    double previousElapsedTimeToNearestSecond_ = 0;
    double previousGpsAccuracy_ = std::numeric_limits<float>::max();
};

}  // namespace dashboard_readings
