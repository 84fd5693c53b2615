#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cli_test {

struct TrackPart {
    int seconds;          // one fix a second for this long
    double metresPerFix;  // 0: standing (no fixes pass the positioning filter)
};

// Writes a GPX track going north, one fix a second, made of `parts`, and returns the --gps
// option that replays it.
inline std::string writeTrack(const std::filesystem::path& path,
                              const std::vector<TrackPart>& parts) {
    std::ofstream gpx(path);
    gpx << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    double north = 0;
    int second = 0;
    for (const auto& part : parts) {
        for (int i = 0; i < part.seconds; ++i, ++second) {
            north += part.metresPerFix;
            char point[200];
            std::snprintf(point, sizeof point,
                          "<trkpt lat=\"%.8f\" lon=\"8.5\"><ele>%d</ele>"
                          "<time>2024-05-01T%02d:%02d:%02dZ</time></trkpt>\n",
                          47.0 + north / 111'200.0, 400 + second / 60, 10 + second / 3600,
                          second / 60 % 60, second % 60);
            gpx << point;
        }
    }
    gpx << "</trkseg></trk></gpx>\n";
    return "replay:" + path.string();
}

}  // namespace cli_test
