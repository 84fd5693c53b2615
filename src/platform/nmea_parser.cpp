#include "platform/nmea_parser.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

// Longer lines are noise on the wire, not sentences.
constexpr std::size_t kMaximumSentenceLength = 200;

std::string_view trimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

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

std::optional<double> number(std::string_view field) {
    if (field.empty()) return std::nullopt;
    const std::string text(field);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "ddmm.mmmm" (or "dddmm.mmmm") with its hemisphere letter, in signed degrees.
std::optional<double> angle(std::string_view field, std::string_view hemisphere, char positive,
                            char negative, double limit) {
    const auto value = number(field);
    if (!value || *value < 0 || hemisphere.size() != 1) return std::nullopt;
    const double degrees = std::floor(*value / 100);
    const double minutes = *value - degrees * 100;
    if (minutes >= 60) return std::nullopt;
    const double result = degrees + minutes / 60;
    if (result > limit) return std::nullopt;
    if (hemisphere[0] == positive) return result;
    if (hemisphere[0] == negative) return -result;
    return std::nullopt;
}

}  // namespace

std::optional<NmeaParser::Coordinate> NmeaParser::coordinateAt(
    const std::vector<std::string_view>& fields, std::size_t first) {
    if (fields.size() < first + 4) return std::nullopt;
    const auto latitude = angle(fields[first], fields[first + 1], 'N', 'S', 90);
    const auto longitude = angle(fields[first + 2], fields[first + 3], 'E', 'W', 180);
    if (!latitude || !longitude) return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

namespace {

// "hhmmss" or "hhmmss.ss".
std::optional<double> timeOfDay(std::string_view field) {
    if (field.size() < 6) return std::nullopt;
    int hours = 0, minutes = 0;
    if (std::from_chars(field.data(), field.data() + 2, hours).ptr != field.data() + 2 ||
        std::from_chars(field.data() + 2, field.data() + 4, minutes).ptr != field.data() + 4) {
        return std::nullopt;
    }
    const auto seconds = number(field.substr(4));
    if (!seconds || hours > 23 || minutes > 59 || *seconds < 0 || *seconds >= 61)
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + *seconds;
}

std::optional<double> positive(std::string_view field) {
    const auto value = number(field);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

}  // namespace

bool hasValidNmeaChecksum(std::string_view sentence) {
    sentence = trimLineEnd(sentence);
    if (sentence.size() < 4 || (sentence[0] != '$' && sentence[0] != '!')) return false;
    const auto star = sentence.rfind('*');
    if (star == std::string_view::npos || star + 3 != sentence.size()) return false;
    unsigned expected = 0;
    const auto digits = sentence.substr(star + 1);
    if (std::from_chars(digits.data(), digits.data() + 2, expected, 16).ptr != digits.data() + 2) {
        return false;
    }
    unsigned actual = 0;
    for (char c : sentence.substr(1, star - 1)) actual ^= static_cast<unsigned char>(c);
    return actual == expected;
}

NmeaParser::Epoch& NmeaParser::epochAt(std::optional<double> secondsOfDay,
                                       std::optional<NmeaFix>& closed) {
    if (secondsOfDay && epoch_.secondsOfDay && *epoch_.secondsOfDay != *secondsOfDay) {
        closed = finish();
    }
    if (secondsOfDay) epoch_.secondsOfDay = secondsOfDay;
    epoch_.empty = false;
    return epoch_;
}

std::optional<NmeaFix> NmeaParser::addSentence(std::string_view sentence) {
    sentence = trimLineEnd(sentence);
    if (sentence.size() > kMaximumSentenceLength || !hasValidNmeaChecksum(sentence)) {
        ++rejected_;
        return std::nullopt;
    }
    const auto fields = splitFields(sentence.substr(1, sentence.rfind('*') - 1));
    const std::string_view address = fields[0];
    const std::string_view type = address.size() == 5 ? address.substr(2) : std::string_view();

    std::optional<NmeaFix> closed;
    if (type == "GGA" && fields.size() >= 10) {
        const auto time = timeOfDay(fields[1]);
        Epoch& epoch = epochAt(time, closed);
        if (auto position = coordinateAt(fields, 2)) epoch.coordinate = position;
        if (fields[6] == "0") epoch.invalid = true;
        if (auto hdop = positive(fields[8])) epoch.hdop = hdop;
        if (auto altitude = number(fields[9])) epoch.altitude = altitude;
    } else if (type == "RMC" && fields.size() >= 10) {
        Epoch& epoch = epochAt(timeOfDay(fields[1]), closed);
        if (fields[2] != "A") epoch.invalid = true;
        if (auto position = coordinateAt(fields, 3)) epoch.coordinate = position;
    } else if (type == "GSA" && fields.size() >= 18) {
        Epoch& epoch = epochAt(std::nullopt, closed);
        if (fields[2] == "1") epoch.invalid = true;
        if (fields[2] == "2") epoch.twoDimensional = true;
        if (auto hdop = positive(fields[16])) epoch.hdop = hdop;
        if (auto vdop = positive(fields[17])) epoch.vdop = vdop;
    } else if (type == "GST" && fields.size() >= 9) {
        Epoch& epoch = epochAt(timeOfDay(fields[1]), closed);
        const auto latitudeError = number(fields[6]);
        const auto longitudeError = number(fields[7]);
        if (latitudeError && longitudeError && *latitudeError >= 0 && *longitudeError >= 0) {
            epoch.horizontalError = std::hypot(*latitudeError, *longitudeError);
        }
        if (auto altitudeError = number(fields[8]); altitudeError && *altitudeError >= 0) {
            epoch.verticalError = altitudeError;
        }
    } else {
        ++rejected_;
    }
    return closed;
}

std::optional<NmeaFix> NmeaParser::finish() {
    const Epoch epoch = epoch_;
    epoch_ = Epoch();
    if (epoch.empty || epoch.invalid || !epoch.coordinate) return std::nullopt;

    double horizontal = kNmeaUnknownHorizontalAccuracy;
    if (epoch.horizontalError) {
        horizontal = *epoch.horizontalError;
    } else if (epoch.hdop) {
        horizontal = *epoch.hdop * kUserEquivalentRangeError;
    }
    const bool hasAltitude = epoch.altitude && !epoch.twoDimensional;
    double vertical = -1;
    if (hasAltitude) {
        if (epoch.verticalError) {
            vertical = *epoch.verticalError;
        } else if (epoch.vdop) {
            vertical = *epoch.vdop * kUserEquivalentRangeError;
        } else {
            vertical = horizontal * kVerticalToHorizontalErrorRatio;
        }
    }
    NmeaFix fix{Location{epoch.coordinate->latitude, epoch.coordinate->longitude,
                         hasAltitude ? *epoch.altitude : 0, horizontal, vertical, Date()},
                epoch.secondsOfDay};
    if (!fix.location.hasValidCoordinate()) return std::nullopt;
    return fix;
}

}  // namespace platform
