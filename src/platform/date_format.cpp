/*
 * Formats and parses dates with ICU, in the named zone, else the device zone, else the system
 * default. The device zone name is a global guarded by a mutex, so any thread may set or read it.
 * Each call builds its own ICU formatter or calendar, hands it a zone it adopts, and converts
 * between Date seconds and ICU milliseconds. Failures give an empty string, nothing, or the input
 * date.
 */
#include "platform/date_format.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <regex>

namespace platform::date_format {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr const char* kDayPattern = "yyyy-MM-dd";

// The mutex and the name are function-local statics, built on first call and shared by every
// thread.
std::mutex& timeZoneMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& deviceTimeZoneName() {
    static std::string name;
    return name;
}

// The zone named, else the device's, else the system's.
icu::TimeZone* createZone(const std::string& timeZone) {
    // An empty argument means no zone was named, and an empty device name means none was set; with
    // both empty the system default is used.
    const std::string zone = timeZone.empty() ? deviceTimeZone() : timeZone;
    if (zone.empty()) return icu::TimeZone::createDefault();
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone));
}

std::unique_ptr<icu::SimpleDateFormat> formatter(const std::string& pattern,
                                                 const std::string& locale,
                                                 const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                          icu::Locale(locale.c_str()), status);
    // A pattern ICU rejects makes format return an empty string and parse return nothing.
    if (U_FAILURE(status)) return nullptr;
    result->adoptTimeZone(createZone(timeZone));
    return result;
}

}  // namespace

void setDeviceTimeZone(const std::string& name) {
    std::lock_guard lock(timeZoneMutex());
    deviceTimeZoneName() = name;
}

std::string deviceTimeZone() {
    std::lock_guard lock(timeZoneMutex());
    return deviceTimeZoneName();
}

std::string format(Date date, const std::string& pattern, const std::string& locale,
                   const std::string& timeZone) {
    auto dateFormat = formatter(pattern, locale, timeZone);
    if (!dateFormat) return {};
    icu::UnicodeString text;
    dateFormat->format(date.timeIntervalSince1970() * kMillisecondsPerSecond, text);
    std::string result;
    return text.toUTF8String(result);
}

std::optional<Date> parse(const std::string& text, const std::string& pattern,
                          const std::string& locale, const std::string& timeZone) {
    auto dateFormat = formatter(pattern, locale, timeZone);
    if (!dateFormat || text.empty()) return std::nullopt;
    // Lenient parsing lets ICU roll fields that are out of range forward, so 2024-02-30 with
    // yyyy-MM-dd becomes March 1.
    dateFormat->setLenient(true);
    icu::ParsePosition position(0);
    const UDate parsed = dateFormat->parse(icu::UnicodeString::fromUTF8(text), position);
    // Index 0 means nothing was read, and an error index marks a field that failed; text left
    // after the pattern's last field does not fail the parse.
    if (position.getIndex() == 0 || position.getErrorIndex() >= 0) return std::nullopt;
    return Date(parsed / kMillisecondsPerSecond);
}

std::string dayText(Date date, const std::string& timeZone) {
    // A fixed en_US locale keeps the digits and separators the same whatever the user's locale.
    return format(date, kDayPattern, "en_US", timeZone);
}

std::optional<std::chrono::year_month_day> parseDay(std::string_view text) {
    // Checks the shape only: 2024-13-01 matches here and is refused by ok() below.
    static const std::regex shape(R"((\d{4})-(\d{2})-(\d{2}))");
    std::match_results<std::string_view::const_iterator> parts;
    if (!std::regex_match(text.begin(), text.end(), parts, shape)) return std::nullopt;
    const auto number = [&parts](int index) { return std::stoi(parts[index].str()); };
    const std::chrono::year_month_day day{std::chrono::year{number(1)},
                                          std::chrono::month{static_cast<unsigned>(number(2))},
                                          std::chrono::day{static_cast<unsigned>(number(3))}};
    // ok() rejects month 13 or February 30; year 0000 is refused on its own.
    if (!day.ok() || day.year() < std::chrono::year{1}) return std::nullopt;
    return day;
}

// Keeps the date's time on the zone's clock and moves it to the given day: 10:30 moved to another
// day stays 10:30, even across a daylight-saving change.
Date onDay(Date date, std::chrono::year_month_day day, const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(createZone(timeZone), status);
    if (U_FAILURE(status)) return date;
    const double milliseconds = date.timeIntervalSince1970() * kMillisecondsPerSecond;
    // ICU fields hold whole milliseconds, so the part below a millisecond is set aside here and
    // added back at the end.
    const double wholeMilliseconds = std::floor(milliseconds);
    calendar.setTime(wholeMilliseconds, status);
    const int hour = calendar.get(UCAL_HOUR_OF_DAY, status);
    const int minute = calendar.get(UCAL_MINUTE, status);
    const int second = calendar.get(UCAL_SECOND, status);
    const int millisecond = calendar.get(UCAL_MILLISECOND, status);
    // Clearing drops every field, so nothing of the old date is left when the new date and time
    // are set.
    calendar.clear();
    calendar.set(static_cast<int>(day.year()),
                 static_cast<int>(static_cast<unsigned>(day.month())) - 1,
                 static_cast<int>(static_cast<unsigned>(day.day())), hour, minute, second);
    calendar.set(UCAL_MILLISECOND, millisecond);
    const UDate moved = calendar.getTime(status);
    if (U_FAILURE(status)) return date;
    return Date((moved + (milliseconds - wholeMilliseconds)) / kMillisecondsPerSecond);
}

namespace {

// `dateStyle` kNone gives the time alone.
std::string formatInStyle(Date date, icu::DateFormat::EStyle dateStyle,
                          icu::DateFormat::EStyle timeStyle, const std::string& locale,
                          const std::string& timeZone = "") {
    // An empty locale uses ICU's default locale.
    std::unique_ptr<icu::DateFormat> dateFormat(
        locale.empty() ? icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle)
                       : icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle,
                                                                 icu::Locale(locale.c_str())));
    if (!dateFormat) return {};
    // shortTime and mediumDateShortTime pass no zone, so they always use the device zone or the
    // system default.
    dateFormat->adoptTimeZone(createZone(timeZone));
    icu::UnicodeString text;
    dateFormat->format(date.timeIntervalSince1970() * kMillisecondsPerSecond, text);
    std::string result;
    return text.toUTF8String(result);
}

}  // namespace

std::string shortTime(Date date, const std::string& locale) {
    return formatInStyle(date, icu::DateFormat::kNone, icu::DateFormat::kShort, locale);
}

std::string longDate(Date date, const std::string& locale, const std::string& timeZone) {
    return formatInStyle(date, icu::DateFormat::kLong, icu::DateFormat::kNone, locale, timeZone);
}

std::string mediumDateShortTime(Date date, const std::string& locale) {
    return formatInStyle(date, icu::DateFormat::kMedium, icu::DateFormat::kShort, locale);
}

}  // namespace platform::date_format
