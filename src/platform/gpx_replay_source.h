#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/track_replay_source.h"

namespace platform {

// Accuracies given to a replayed point whose file states none, in metres.
inline constexpr double kReplayDefaultHorizontalAccuracy = 5;
inline constexpr double kReplayDefaultVerticalAccuracy = 10;

// Reads the track points of a GPX file (the route points when it has no track). Each point needs
// a valid `lat` and `lon`; points without them are skipped. A point's horizontal accuracy comes
// from an `hacc` or `horizontalAccuracy` element inside it (extensions included), in metres, else
// 5 m; its vertical accuracy likewise from `vacc` or `verticalAccuracy`, else 10 m when it has an
// `ele` and -1 (no altitude) when it has none. Points without a `time` follow the one before by a
// second. Returns nothing and says why in `error` when the file cannot be read, is not GPX, or
// holds no usable point. The document's DTD and external entities are never loaded.
std::optional<std::vector<TrackPoint>> loadGpxTrack(const std::filesystem::path& file,
                                                    std::string* error);

// A replay of the GPX file at `speed`; null (and `error`) when the file cannot be used.
std::shared_ptr<TrackReplaySource> makeGpxReplaySource(const std::filesystem::path& file,
                                                       ReplaySpeed speed, std::string* error);

}  // namespace platform
