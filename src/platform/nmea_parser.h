#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/location.h"

namespace platform {

// Typical user range error of a civil GPS fix in metres; a dilution of precision times this is
// the accuracy estimate when the receiver gives no error statistics.
inline constexpr double kUserEquivalentRangeError = 5;
// Vertical error is typically about one and a half times the horizontal.
inline constexpr double kVerticalToHorizontalErrorRatio = 1.5;
// Accuracy given to a fix whose sentences carry no accuracy information at all, in metres.
inline constexpr double kNmeaUnknownHorizontalAccuracy = 5;

// One position fix read from NMEA sentences. The location's time stamp is left for the caller
// to set (a live receiver's fix is stamped on receipt); `secondsOfDay` is the receiver's UTC time
// of day when a sentence of the fix carried one.
struct NmeaFix {
    Location location;
    std::optional<double> secondsOfDay;
};

// Assembles position fixes from NMEA 0183 sentences of any talker (GP, GN, GL, ...): GGA
// (position, fix quality, HDOP, altitude), RMC (position, status), GSA (fix mode, HDOP, VDOP) and
// GST (error statistics in metres). Sentences with the same UTC time make one fix; a sentence
// with another time, or `finish()`, closes it. A sentence contributes nothing unless every field
// it gives is in range (a time of day, a coordinate on the globe, a plausible altitude, dilutions
// up to 99.99, errors up to 100 km). Horizontal accuracy comes from GST's latitude and
// longitude errors when given, else from HDOP; vertical accuracy from GST's altitude error, else
// VDOP, else HDOP (see the constants above), and is -1 when the fix has no altitude. A sentence
// without a correct checksum, with fields missing or out of range, or of another type is skipped
// (and counted); a fix the receiver marks as invalid is not produced. Never yields a fix without
// a valid coordinate. Not thread-safe: one reader feeds it.
class NmeaParser {
  public:
    // Feeds one sentence (line endings allowed). Returns the fix it closed, if any.
    std::optional<NmeaFix> addSentence(std::string_view sentence);
    // Closes the fix being assembled (end of input, or a pause in the stream).
    std::optional<NmeaFix> finish();

    std::size_t rejectedSentenceCount() const { return rejected_; }

  private:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    struct Epoch {
        std::optional<double> secondsOfDay;
        std::optional<Coordinate> coordinate;
        std::optional<double> altitude;
        std::optional<double> hdop, vdop;
        std::optional<double> horizontalError, verticalError;
        bool twoDimensional = false;
        bool invalid = false;
        bool empty = true;
    };

    static std::optional<Coordinate> coordinateAt(const std::vector<std::string_view>& fields,
                                                  std::size_t first);
    // The four position fields from `first`: all empty is no position (true); otherwise they
    // must make a coordinate.
    static bool readCoordinate(const std::vector<std::string_view>& fields, std::size_t first,
                               std::optional<Coordinate>& value);
    Epoch& epochAt(std::optional<double> secondsOfDay, std::optional<NmeaFix>& closed);

    Epoch epoch_;
    std::size_t rejected_ = 0;
};

// Whether `sentence` ($...*hh, line endings allowed) carries a checksum that matches its body.
bool hasValidNmeaChecksum(std::string_view sentence);

}  // namespace platform
