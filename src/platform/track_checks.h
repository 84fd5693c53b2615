#pragma once

#include "platform/date.h"
#include "platform/track_file.h"

namespace platform {

// Faster than this between two points of one stretch is no journey but a receiver's jump (an
// airliner cruises below it): km/h.
inline constexpr double kFastestTrackSpeed = 1000;

// Longer than this between two points is no pause of a recording but a clock that jumped (a
// year 9999 after a morning in 2014); replayed, such a gap would keep a recording running for
// ages: seconds.
inline constexpr TimeInterval kLongestTrackGap = 24 * 60 * 60;

// The checks between the timed points of a track, fed in file order: times never go backwards,
// no point comes more than kLongestTrackGap after the one before, and within a stretch no step is
// faster than kFastestTrackSpeed (steps within the same second count as a second long).
class TrackStepCheck {
  public:
    // The points that follow belong to a new stretch (a track segment): the step into it may be
    // as fast as a train between two recordings.
    void startStretch() { previousInStretch_ = nullptr; }

    // Whether `point`, which has a coordinate and a time, follows the points fed before it;
    // otherwise `problem` names the fault and the point's line. The point must outlive the check.
    bool check(const TrackFilePoint& point, TrackFileProblem* problem);

  private:
    const TrackFilePoint* previous_ = nullptr;
    const TrackFilePoint* previousInStretch_ = nullptr;
};

// Whether the point's elevation, when it has one, lies between the plausible altitudes;
// otherwise `problem` names it and the point's line.
bool checkElevation(const TrackFilePoint& point, TrackFileProblem* problem);

// Whether every point of `track` can be taken as a recorded fix: it has points; each has a
// latitude (-90 to 90) and a longitude (-180 to 180), an elevation between the plausible
// altitudes when it has one, and a readable time; and its steps pass TrackStepCheck. Otherwise
// `problem` names the first fault and its line.
bool checkTrack(const TrackFileTrack& track, TrackFileProblem* problem);

}  // namespace platform
