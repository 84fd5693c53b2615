#include "platform/gpx_replay_source.h"

#include <algorithm>

#include "platform/file_text.h"
#include "platform/gpx_file.h"
#include "platform/log.h"

namespace platform {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The track points, or the route points of a file that has no track point.
std::vector<const TrackFilePoint*> replayedPoints(const GpxFile& file) {
    std::vector<const TrackFilePoint*> points;
    for (const auto& track : file.tracks)
        for (const auto& segment : track.segments)
            for (const auto& point : segment) points.push_back(&point);
    if (!points.empty()) return points;
    for (const auto& route : file.routes)
        for (const auto& point : route.segments.front()) points.push_back(&point);
    return points;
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
    for (const TrackFilePoint* point : replayedPoints(*gpx)) {
        const Location location = point->location(Date());
        if (!point->latitude || !point->longitude || !location.hasValidCoordinate()) {
            ++skipped;
            continue;
        }
        TimeInterval offset = points.empty() ? 0 : points.back().offset + 1;
        if (point->time) {
            if (!timeOrigin) timeOrigin = point->time->dateByAddingTimeInterval(-offset);
            offset = point->time->timeIntervalSinceDate(*timeOrigin);
        }
        // A recording whose clock stepped back must not run the replay backwards.
        if (!points.empty()) offset = std::max(offset, points.back().offset);
        points.push_back({offset, location});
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
