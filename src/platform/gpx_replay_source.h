#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/track_file.h"
#include "platform/track_replay_source.h"

namespace platform {

// Reads the track points of a GPX file (the route points when it has no track), all segments
// one after the other. Each point needs a valid `lat` and `lon`; points without them are
// skipped. Accuracies as TrackFilePoint::location gives them (the file's, else 5 m horizontal
// and 10 m vertical, none without an `ele`). Points without a readable `time` follow the one
// before by a second. Returns nothing and says why in `error` when the file cannot be read, is
// larger than kLargestTrackFileBytes, is not GPX, holds no usable point, or a point has an
// implausible elevation or its timed points fail TrackStepCheck (the error then names the
// point's line). The document's DTD and external
// entities are never loaded.
std::optional<std::vector<TrackPoint>> loadGpxTrack(const std::filesystem::path& file,
                                                    std::string* error);

// A replay of the GPX file at `speed`; null (and `error`) when the file cannot be used.
std::shared_ptr<TrackReplaySource> makeGpxReplaySource(const std::filesystem::path& file,
                                                       ReplaySpeed speed, std::string* error);

}  // namespace platform
