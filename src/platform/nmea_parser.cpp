/*
 * Turns NMEA text lines into position fixes: each sentence is trimmed, checked for length and
 * checksum, split at commas and dispatched on the three letters after the talker in its address.
 * All of a sentence's fields are parsed into locals first. Only when every one passes does epochAt
 * merge them into the shared epoch_, which gathers the sentences of one UTC time. epochAt closes
 * the epoch through finish() when a timed sentence brings a different time, so addSentence returns
 * the previous fix. finish() empties epoch_ and turns what was gathered into an NmeaFix, with
 * accuracies taken from GST errors, from dilutions or from the defaults.
 */
#include "platform/nmea_parser.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/number_text.h"

namespace platform {

namespace {

// Longer lines are noise on the wire, not sentences.
constexpr std::size_t kMaximumSentenceLength = 200;

// Strips carriage returns, line feeds and spaces from the end only; leading characters are kept,
// so the '$' or '!' must be the very first character.
std::string_view trimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

// Empty fields are kept so that positions stay fixed: "a,,b" gives three fields with the middle
// one empty, and an empty body gives one empty field. The views point into body and last only as
// long as its text.
std::vector<std::string_view> splitFields(std::string_view body) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const auto comma = body.find(',', start);
        fields.push_back(
            body.substr(start, comma == std::string_view::npos ? body.npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// "ddmm.mmmm" (or "dddmm.mmmm") with its hemisphere letter, in signed degrees.
std::optional<double> angle(std::string_view field, std::string_view hemisphere, char positive,
                            char negative, double limit) {
    // A negative number is refused because the hemisphere letter alone carries the sign, and that
    // letter must be exactly one character.
    const auto value = parseFiniteNumber(field);
    if (!value || *value < 0 || hemisphere.size() != 1) return std::nullopt;
    // The degrees are the digits above the last two before the point: 5130.5 gives floor(51.305) =
    // 51 degrees and 30.5 minutes, so 51.5083 degrees.
    const double degrees = std::floor(*value / 100);
    const double minutes = *value - degrees * 100;
    // Minutes of 60 or more mean the field is not in degrees-and-minutes form.
    if (minutes >= 60) return std::nullopt;
    const double result = degrees + minutes / 60;
    // The limit is 90 for latitude and 180 for longitude and is checked before the sign is
    // applied, so -90 and -180 can still result.
    if (result > limit) return std::nullopt;
    if (hemisphere[0] == positive) return result;
    if (hemisphere[0] == negative) return -result;
    // A letter that is neither the positive nor the negative one, such as 'E' given for a
    // latitude, rejects the angle.
    return std::nullopt;
}

}  // namespace

std::optional<NmeaParser::Coordinate> NmeaParser::coordinateAt(
    const std::vector<std::string_view>& fields, std::size_t first) {
    // Needs four fields from first: latitude, its hemisphere, longitude, its hemisphere; both
    // angles must parse or there is no coordinate.
    if (fields.size() < first + 4) return std::nullopt;
    const auto latitude = angle(fields[first], fields[first + 1], 'N', 'S', 90);
    const auto longitude = angle(fields[first + 2], fields[first + 3], 'E', 'W', 180);
    if (!latitude || !longitude) return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

namespace {

// "hhmmss" or "hhmmss.ss".
std::optional<double> timeOfDay(std::string_view field) {
    // The hours and the minutes are the first four characters, each pair read as a whole integer;
    // everything from the fifth character on is the seconds, with an optional fraction.
    if (field.size() < 6) return std::nullopt;
    int hours = 0, minutes = 0;
    if (std::from_chars(field.data(), field.data() + 2, hours).ptr != field.data() + 2 ||
        std::from_chars(field.data() + 2, field.data() + 4, minutes).ptr != field.data() + 4) {
        return std::nullopt;
    }
    const auto seconds = parseFiniteNumber(field.substr(4));
    // Seconds up to just below 61 are accepted to leave room for a leap second. Example:
    // "123519.5" gives 12*3600 + 35*60 + 19.5 = 45319.5.
    if (!seconds || hours > 23 || minutes > 59 || *seconds < 0 || *seconds >= 61)
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + *seconds;
}

// The largest dilution of precision the sentences can state.
constexpr double kLargestDilution = 99.99;
// Error statistics beyond this many metres are no position at all.
constexpr double kLargestError = 100'000;

// A field that may be left empty; when given it must be a number within [low, high]. Returns
// false when it is given and is not.
bool readNumber(std::string_view field, double low, double high, std::optional<double>& value) {
    // The return says whether the sentence may be used, not whether a value was read: an empty
    // field returns true with no value, and a bad or out-of-range field returns false.
    value.reset();
    if (field.empty()) return true;
    value = parseFiniteNumber(field);
    // A number out of range is treated like one that does not parse: the value is cleared and
    // false is returned.
    if (!value || *value < low || *value > high) value.reset();
    return value.has_value();
}

// Same contract as readNumber: an empty field is accepted and gives no time.
bool readTime(std::string_view field, std::optional<double>& value) {
    value.reset();
    if (field.empty()) return true;
    value = timeOfDay(field);
    return value.has_value();
}

bool readDilution(std::string_view field, std::optional<double>& value) {
    // Zero means "not known" to some receivers.
    if (!readNumber(field, 0, kLargestDilution, value)) return false;
    // A zero dilution is accepted but dropped, so it never overwrites a dilution already in the
    // epoch and never produces an accuracy of zero.
    if (value && *value == 0) value.reset();
    return true;
}

}  // namespace

bool NmeaParser::readCoordinate(const std::vector<std::string_view>& fields, std::size_t first,
                                std::optional<Coordinate>& value) {
    // All four fields empty means the sentence gives no position, which is allowed. Any non-empty
    // field among them demands a full valid coordinate, so a lone hemisphere letter rejects the
    // sentence.
    value.reset();
    bool given = false;
    for (std::size_t i = first; i < first + 4 && i < fields.size(); ++i)
        given = given || !fields[i].empty();
    if (!given) return true;
    value = coordinateAt(fields, first);
    return value.has_value();
}

// The sentence must start with '$' or '!' and end with '*' and two hex digits of either case. The
// XOR of every byte between the start character and the star must equal them.
bool hasValidNmeaChecksum(std::string_view sentence) {
    sentence = trimLineEnd(sentence);
    if (sentence.size() < 4 || (sentence[0] != '$' && sentence[0] != '!')) return false;
    const auto star = sentence.rfind('*');
    // rfind takes the last star, so a star inside the body does not end the check early; the
    // checksum must be exactly the last two characters after trimming.
    if (star == std::string_view::npos || star + 3 != sentence.size()) return false;
    unsigned expected = 0;
    const auto digits = sentence.substr(star + 1);
    if (std::from_chars(digits.data(), digits.data() + 2, expected, 16).ptr != digits.data() + 2) {
        return false;
    }
    unsigned actual = 0;
    // For "$GPX*hh" the bytes G, P and X are XORed together; the start character and the star are
    // excluded.
    for (char c : sentence.substr(1, star - 1)) actual ^= static_cast<unsigned char>(c);
    return actual == expected;
}

NmeaParser::Epoch& NmeaParser::epochAt(std::optional<double> secondsOfDay,
                                       std::optional<NmeaFix>& closed) {
    // A new epoch starts only when both the sentence and the epoch carry times and those times
    // differ. Untimed sentences (GSA) and an epoch with no time yet join the current epoch. The
    // closed fix goes to the caller's closed, and the new fields then land in the fresh epoch_.
    if (secondsOfDay && epoch_.secondsOfDay && *epoch_.secondsOfDay != *secondsOfDay) {
        closed = finish();
    }
    if (secondsOfDay) epoch_.secondsOfDay = secondsOfDay;
    // Marks the epoch as used so that finish() considers it, even when the sentence brings no
    // coordinate.
    epoch_.empty = false;
    return epoch_;
}

std::optional<NmeaFix> NmeaParser::addSentence(std::string_view sentence) {
    sentence = trimLineEnd(sentence);
    // Over-long or badly checksummed lines count as rejected and never touch the epoch.
    if (sentence.size() > kMaximumSentenceLength || !hasValidNmeaChecksum(sentence)) {
        ++rejected_;
        return std::nullopt;
    }
    // The checksum check above guarantees a star, so rfind cannot fail here. The body excludes the
    // leading '$' or '!' as well as the checksum.
    const auto fields = splitFields(sentence.substr(1, sentence.rfind('*') - 1));
    const std::string_view address = fields[0];
    // Only a five-character address (two talker letters, then three type letters) has a type:
    // "GPGGA" gives "GGA". Any other address gives an empty type and ends in the rejected branch.
    const std::string_view type = address.size() == 5 ? address.substr(2) : std::string_view();

    // Every field of a sentence is checked before any of it is taken: a sentence with one field
    // out of range is noise, and must not lend its other fields to the fix being assembled.
    std::optional<NmeaFix> closed;
    std::optional<double> time, altitude, hdop, vdop, latitudeError, longitudeError, altitudeError;
    std::optional<Coordinate> position;
    // GGA fields: 1 is the time, 2 to 5 the position, 6 the fix quality, 8 HDOP and 9 the
    // altitude. Every check runs inside the condition, so one failing field sends the whole
    // sentence to the rejected count.
    if (type == "GGA" && fields.size() >= 10 && readTime(fields[1], time) &&
        readCoordinate(fields, 2, position) && readDilution(fields[8], hdop) &&
        readNumber(fields[9], kLowestPlausibleAltitude, kHighestPlausibleAltitude, altitude)) {
        Epoch& epoch = epochAt(time, closed);
        if (position) epoch.coordinate = position;
        // Quality "0" marks the epoch invalid, and no later sentence of the same epoch clears that
        // mark.
        if (fields[6] == "0") epoch.invalid = true;
        if (hdop) epoch.hdop = hdop;
        if (altitude) epoch.altitude = altitude;
    } else if (type == "RMC" && fields.size() >= 10 && readTime(fields[1], time) &&
               readCoordinate(fields, 3, position)) {
        Epoch& epoch = epochAt(time, closed);
        // Any RMC status other than "A", including an empty field, marks the epoch invalid.
        if (fields[2] != "A") epoch.invalid = true;
        if (position) epoch.coordinate = position;
    } else if (type == "GSA" && fields.size() >= 18 && readDilution(fields[16], hdop) &&
               readDilution(fields[17], vdop)) {
        // GSA carries no time, so it always joins the epoch being assembled. Mode "1" marks the
        // epoch invalid, and mode "2" marks it two-dimensional, which makes finish() drop the
        // altitude.
        Epoch& epoch = epochAt(std::nullopt, closed);
        if (fields[2] == "1") epoch.invalid = true;
        if (fields[2] == "2") epoch.twoDimensional = true;
        if (hdop) epoch.hdop = hdop;
        if (vdop) epoch.vdop = vdop;
    } else if (type == "GST" && fields.size() >= 9 && readTime(fields[1], time) &&
               readNumber(fields[6], 0, kLargestError, latitudeError) &&
               readNumber(fields[7], 0, kLargestError, longitudeError) &&
               readNumber(fields[8], 0, kLargestError, altitudeError)) {
        Epoch& epoch = epochAt(time, closed);
        // The horizontal error is the root sum square of the two errors: 3 m and 4 m give 5 m.
        // When only one of them is given, the horizontal error is left as it was.
        if (latitudeError && longitudeError)
            epoch.horizontalError = std::hypot(*latitudeError, *longitudeError);
        if (altitudeError) epoch.verticalError = altitudeError;
    } else {
        // Reached for an unknown type, too few fields, or any field that fails its check.
        ++rejected_;
    }
    // Non-empty only when this sentence's time closed the previous epoch; this sentence's own fix
    // comes out later.
    return closed;
}

std::optional<NmeaFix> NmeaParser::finish() {
    // The copy is taken and epoch_ reset first, so every return path leaves a fresh epoch, even
    // when no fix is produced.
    const Epoch epoch = epoch_;
    epoch_ = Epoch();
    // An epoch with no sentences, marked invalid by any of its sentences, or without a coordinate
    // gives no fix.
    if (epoch.empty || epoch.invalid || !epoch.coordinate) return std::nullopt;

    double horizontal = kNmeaUnknownHorizontalAccuracy;
    if (epoch.horizontalError) {
        horizontal = *epoch.horizontalError;
    } else if (epoch.hdop) {
        // Without GST, an HDOP of 1.2 gives 1.2 * 5 = 6 m; with neither, the fixed default
        // applies.
        horizontal = *epoch.hdop * kUserEquivalentRangeError;
    }
    // A two-dimensional fix reported by GSA drops any GGA altitude: the altitude becomes 0 and the
    // vertical accuracy stays -1.
    const bool hasAltitude = epoch.altitude && !epoch.twoDimensional;
    double vertical = -1;
    if (hasAltitude) {
        if (epoch.verticalError) {
            vertical = *epoch.verticalError;
        } else if (epoch.vdop) {
            vertical = *epoch.vdop * kUserEquivalentRangeError;
        } else {
            // Falls back on the horizontal figure: 6 m horizontal gives 9 m vertical.
            vertical = horizontal * kVerticalToHorizontalErrorRatio;
        }
    }
    // Date() leaves the time stamp for the caller to set.
    NmeaFix fix{Location{epoch.coordinate->latitude, epoch.coordinate->longitude,
                         hasAltitude ? *epoch.altitude : 0, horizontal, vertical, Date()},
                epoch.secondsOfDay};
    // A last guard that goes through Location's own coordinate check.
    if (!fix.location.hasValidCoordinate()) return std::nullopt;
    return fix;
}

}  // namespace platform
