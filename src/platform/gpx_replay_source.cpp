#include "platform/gpx_replay_source.h"

#include <algorithm>

#include "platform/file_text.h"
#include "platform/gpx_file.h"
#include "platform/log.h"
#include "platform/track_checks.h"

namespace platform {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The track segments, or the route of a file that has no track point.
std::vector<const std::vector<TrackFilePoint>*> replayedStretches(const GpxFile& file) {
    std::vector<const std::vector<TrackFilePoint>*> stretches;
    std::size_t pointCount = 0;
    for (const auto& track : file.tracks) {
        for (const auto& segment : track.segments) stretches.push_back(&segment);
        pointCount += track.pointCount();
    }
    if (pointCount > 0) return stretches;
    stretches.clear();
    for (const auto& route : file.routes) stretches.push_back(&route.segments.front());
    return stretches;
}

}  // namespace

std::optional<std::vector<TrackPoint>> loadGpxTrack(const std::filesystem::path& file,
                                                    std::string* error) {
    const std::string name = file.string();
    std::string reason;
    const auto text = readFileText(file, kLargestTrackFileBytes, &reason);
    if (!text) {
        setError(error, name + " cannot be read: " + reason);
        return std::nullopt;
    }
    const auto document = xml::Document::parse(*text);
    if (!document) {
        setError(error, name + " is not a well-formed XML file");
        return std::nullopt;
    }
    const auto gpx = readGpx(document->root());
    if (!gpx) {
        setError(error, name + " is not a GPX file (its root element is not <gpx>)");
        return std::nullopt;
    }

    std::vector<TrackPoint> points;
    std::optional<Date> timeOrigin;
    std::size_t skipped = 0;
    // A clock that stepped back or jumped far ahead would run the replay backwards or for ages,
    // a receiver's jump would become a recorded sprint and an absurd elevation a climb: such a
    // file is refused, like on import.
    TrackStepCheck steps;
    TrackFileProblem problem;
    for (const auto* stretch : replayedStretches(*gpx)) {
        steps.startStretch();
        for (const TrackFilePoint& point : *stretch) {
            const Location location = point.location(Date());
            if (!point.latitude || !point.longitude || !location.hasValidCoordinate()) {
                ++skipped;
                continue;
            }
            if (!checkElevation(point, &problem) || (point.time && !steps.check(point, &problem))) {
                setError(error, name + " cannot be replayed: line " + std::to_string(problem.line) +
                                    ": " + problem.message);
                return std::nullopt;
            }
            TimeInterval offset = points.empty() ? 0 : points.back().offset + 1;
            if (point.time) {
                if (!timeOrigin) timeOrigin = point.time->dateByAddingTimeInterval(-offset);
                offset = point.time->timeIntervalSinceDate(*timeOrigin);
            }
            // A point without a time is guessed a second after the one before; a timed point
            // after it may be earlier than that guess, and must not run the replay backwards.
            if (!points.empty()) offset = std::max(offset, points.back().offset);
            points.push_back({offset, location});
        }
    }
    if (skipped > 0) {
        log(name + ": skipped " + std::to_string(skipped) + " points without a valid lat and lon");
    }
    if (points.empty()) {
        setError(error, name + " holds no track or route point with a valid lat and lon");
        return std::nullopt;
    }
    return points;
}

std::shared_ptr<TrackReplaySource> makeGpxReplaySource(const std::filesystem::path& file,
                                                       ReplaySpeed speed, std::string* error) {
    auto points = loadGpxTrack(file, error);
    if (!points) return nullptr;
    return TrackReplaySource::make(std::move(*points), speed,
                                   replayDescription("replay", file, speed));
}

}  // namespace platform
