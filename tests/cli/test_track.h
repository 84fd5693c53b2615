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

// Writes an NMEA log going north at `metresPerFix`, a GGA and an RMC sentence a second for
// `seconds`, and returns the --gps option that replays it.
inline std::string writeNmeaLog(const std::filesystem::path& path, int seconds,
                                double metresPerFix) {
    std::ofstream log(path);
    for (int second = 0; second < seconds; ++second) {
        char time[16], latitude[16];
        std::snprintf(time, sizeof time, "%02d%02d%02d.00", 10 + second / 3600, second / 60 % 60,
                      second % 60);
        std::snprintf(latitude, sizeof latitude, "47%07.4f",
                      second * metresPerFix / 111'200.0 * 60);
        for (const std::string& body : {"GPGGA," + std::string(time) + "," + latitude +
                                            ",N,00830.0000,E,1,12,0.8,400,M,48,M,,",
                                        "GPRMC," + std::string(time) + ",A," + latitude +
                                            ",N,00830.0000,E,9.7,0.0,010524,,"}) {
            unsigned checksum = 0;
            for (char c : body) checksum ^= static_cast<unsigned char>(c);
            char tail[8];
            std::snprintf(tail, sizeof tail, "*%02X\r\n", checksum);
            log << "$" << body << tail;
        }
    }
    return "nmea:" + path.string();
}

}  // namespace cli_test
