/*
 * Converts between Date and ISO 8601 text in UTC using the std::chrono calendar types. Parsing
 * reads the fields with sscanf and checks their ranges. It then turns the wall-clock time into
 * seconds with secondsSince1970 and subtracts the zone offset. Formatting rounds to whole
 * milliseconds and splits the value into a calendar day and the milliseconds within that day.
 */
#include "platform/iso8601.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform {

TimeInterval secondsSince1970(int year, unsigned month, unsigned day, double secondsOfDay) {
    const std::chrono::sys_days days{std::chrono::year(year) / std::chrono::month(month) /
                                     std::chrono::day(day)};
    // Whole days since 1970 times 86400, plus the time of day; 1970-01-02 at 00:00:30 gives 86400
    // + 30 = 86430. Leap seconds are not counted.
    return static_cast<double>(days.time_since_epoch().count()) * 86400.0 + secondsOfDay;
}

std::string formatIso8601(Date date) {
    const auto milliseconds =
        static_cast<long long>(std::llround(date.timeIntervalSince1970() * 1000));
    // floor, not truncation, so a time before 1970 falls on the earlier day: -1 ms gives
    // 1969-12-31 with ofDay 86,399,999, shown as 23:59:59.999.
    const auto days = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(milliseconds)));
    const std::chrono::year_month_day day{days};
    const long long ofDay =
        milliseconds - static_cast<long long>(days.time_since_epoch().count()) * 86'400'000;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), ofDay / 3'600'000, ofDay / 60'000 % 60,
                  ofDay / 1000 % 60, ofDay % 1000);
    return text;
}

std::optional<Date> parseIso8601(std::string_view text) {
    // sscanf needs a null-terminated string, which a string_view does not guarantee.
    const std::string copy(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, consumed = 0;
    double second = 0;
    // %n records how many characters were read and is not counted in the 6 conversions. Reading
    // the seconds as a double keeps fractions such as 35.250.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%n", &year, &month, &day, &hour, &minute,
                    &second, &consumed) != 6) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year) / month / day};
    // date.ok() rejects days such as February 30. Seconds are allowed up to just below 61, so a
    // leap second of 60.x still parses.
    if (!date.ok() || hour > 23 || minute > 59 || !(second >= 0 && second < 61))
        return std::nullopt;
    std::string_view zone = text.substr(static_cast<std::size_t>(consumed));
    double zoneOffset = 0;
    // Text that ends right after the seconds is read as UTC.
    if (zone == "Z" || zone.empty()) {
        zoneOffset = 0;
    } else {
        int zoneHours = 0, zoneMinutes = 0, zoneConsumed = 0;
        const std::string zoneText(zone.substr(1));
        // The zone must be a sign followed by exactly HH:MM with nothing after it; "+0200" fails,
        // because %2d takes "02" and the ':' does not match.
        if ((zone[0] != '+' && zone[0] != '-') ||
            std::sscanf(zoneText.c_str(), "%2d:%2d%n", &zoneHours, &zoneMinutes, &zoneConsumed) !=
                2 ||
            static_cast<std::size_t>(zoneConsumed) != zoneText.size() || zoneHours > 23 ||
            zoneMinutes > 59) {
            return std::nullopt;
        }
        // "+02:00" gives 7200, which is subtracted, so 16:46:35+02:00 becomes 14:46:35 UTC.
        zoneOffset = (zone[0] == '+' ? 1 : -1) * (zoneHours * 3600.0 + zoneMinutes * 60.0);
    }
    const double secondsOfDay = hour * 3600.0 + minute * 60.0 + second;
    return Date(secondsSince1970(year, static_cast<unsigned>(month), static_cast<unsigned>(day),
                                 secondsOfDay) -
                zoneOffset);
}

}  // namespace platform
