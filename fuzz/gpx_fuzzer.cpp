// Feeds arbitrary bytes to the GPX reader of a replayed track (`--gps replay:FILE`) and replays
// what it yields: every track it accepts must replay soundly to its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gpx_replay_source.h"
#include "replay_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::TestEnvironment environment;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto points = platform::loadGpxTrack(fuzz::writeInputFile(text, "track.gpx"), &error);
    fuzz::require(points || !error.empty());
    if (points) fuzz::requireSoundReplay(environment, std::move(*points));
    return 0;
}
