/*
 * Validates the parsed points of a track file before import. checkTrack walks the segments in file
 * order and runs the per-point checks (coordinate, elevation, time) before the step checks of
 * TrackStepCheck, which remembers the previous point overall and the previous point within the
 * current segment. Each check stops at the first fault and returns false; fail records the line
 * and a sentence when the caller passed a problem to fill, so a null problem just asks for the
 * verdict.
 */
#include "platform/track_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/iso8601.h"
#include "platform/location.h"

namespace platform {

namespace {

// Speeds are compared in metres per second: the 1000 km/h limit becomes about 277.8 m/s.
constexpr double kMetresPerSecondPerKilometrePerHour = 1 / 3.6;
// Points stamped within the same second are taken as a second apart.
constexpr double kShortestStep = 1;

bool fail(TrackFileProblem* problem, long line, std::string message) {
    if (problem) *problem = {line, std::move(message)};
    return false;
}

// Formats one number for a message; 64 characters hold any %g or %.0f of a coordinate, distance or
// duration met here.
std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// A point without an elevation passes; both bounds are inclusive.
bool checkElevation(const TrackFilePoint& point, TrackFileProblem* problem) {
    if (!point.elevation || (*point.elevation >= kLowestPlausibleAltitude &&
                             *point.elevation <= kHighestPlausibleAltitude)) {
        return true;
    }
    return fail(problem, point.line,
                "the elevation " + number("%g", *point.elevation) +
                    " m is below the deepest sea or above the sky");
}

namespace {

// The coordinate is checked first because checkSpeed and location() rely on it; timeText and time
// are checked apart so a missing time and an unreadable one get different messages.
bool checkPoint(const TrackFilePoint& point, TrackFileProblem* problem) {
    if (!point.latitude || !point.longitude) {
        return fail(problem, point.line, "a point has no readable latitude and longitude");
    }
    if (std::abs(*point.latitude) > 90) {
        return fail(problem, point.line,
                    "the latitude " + number("%g", *point.latitude) + " is off the globe");
    }
    if (std::abs(*point.longitude) > 180) {
        return fail(problem, point.line,
                    "the longitude " + number("%g", *point.longitude) + " is off the globe");
    }
    if (!checkElevation(point, problem)) return false;
    if (!point.timeText) {
        return fail(problem, point.line,
                    "a point has no time; only tracks with a time on every point can be imported");
    }
    if (!point.time) {
        return fail(problem, point.line, "the time '" + *point.timeText + "' cannot be read");
    }
    return true;
}

bool checkOrder(const TrackFilePoint& before, const TrackFilePoint& point,
                TrackFileProblem* problem) {
    // Equal times pass, so several points in the same second are allowed.
    if (*point.time >= *before.time) return true;
    return fail(problem, point.line,
                "the time goes backwards: " + formatIso8601(*point.time) + " comes after " +
                    formatIso8601(*before.time) + " (line " + std::to_string(before.line) + ")");
}

bool checkGap(const TrackFilePoint& before, const TrackFilePoint& point,
              TrackFileProblem* problem) {
    // A step of 90000 s fails against the 86400 s limit, and the message says "more than 24
    // hours".
    const double seconds = point.time->timeIntervalSinceDate(*before.time);
    if (seconds <= kLongestTrackGap) return true;
    return fail(problem, point.line,
                "the time jumps from " + formatIso8601(*before.time) + " (line " +
                    std::to_string(before.line) + ") to " + formatIso8601(*point.time) +
                    ", more than " + number("%.0f", kLongestTrackGap / 3600) + " hours ahead");
}

bool checkSpeed(const TrackFilePoint& before, const TrackFilePoint& point,
                TrackFileProblem* problem) {
    const double seconds = point.time->timeIntervalSinceDate(*before.time);
    // Each point is turned into a fix at its own time. A 300 m step within one second counts as
    // 300 m/s and fails; 250 m in 1 s passes.
    const double metres =
        before.location(*before.time).distanceFromLocation(point.location(*point.time));
    if (metres / std::max(seconds, kShortestStep) <=
        kFastestTrackSpeed * kMetresPerSecondPerKilometrePerHour) {
        return true;
    }
    return fail(problem, point.line,
                "a jump of " + number("%.0f", metres) + " m in " + number("%.0f", seconds) +
                    " s from the point on line " + std::to_string(before.line) +
                    " is faster than " + number("%.0f", kFastestTrackSpeed) + " km/h");
}

}  // namespace

// Order and gap are checked against the previous point of any stretch, speed only within the
// current one. Only pointers are kept, so the points must stay where they are while checking goes
// on.
bool TrackStepCheck::check(const TrackFilePoint& point, TrackFileProblem* problem) {
    if (previous_ && !checkOrder(*previous_, point, problem)) return false;
    if (previous_ && !checkGap(*previous_, point, problem)) return false;
    if (previousInStretch_ && !checkSpeed(*previousInStretch_, point, problem)) return false;
    previous_ = previousInStretch_ = &point;
    return true;
}

bool checkTrack(const TrackFileTrack& track, TrackFileProblem* problem) {
    // An empty track fails at the track's own line rather than at a point.
    if (track.pointCount() == 0) {
        return fail(problem, track.line, "the track has no point with a position");
    }
    TrackStepCheck steps;
    for (const auto& segment : track.segments) {
        // Only the stretch is reset, so order and gap still apply across segment boundaries.
        steps.startStretch();
        for (const auto& point : segment) {
            if (!checkPoint(point, problem) || !steps.check(point, problem)) return false;
        }
    }
    return true;
}

}  // namespace platform
