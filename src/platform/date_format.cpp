#include "platform/date_format.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <mutex>

namespace platform::date_format {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

std::mutex& timeZoneMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& deviceTimeZoneName() {
    static std::string name;
    return name;
}

std::unique_ptr<icu::SimpleDateFormat> formatter(const std::string& pattern,
                                                 const std::string& locale,
                                                 const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                          icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    const std::string zone = timeZone.empty() ? deviceTimeZone() : timeZone;
    if (!zone.empty())
        result->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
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
    dateFormat->setLenient(true);
    icu::ParsePosition position(0);
    const UDate parsed = dateFormat->parse(icu::UnicodeString::fromUTF8(text), position);
    if (position.getIndex() == 0 || position.getErrorIndex() >= 0) return std::nullopt;
    return Date(parsed / kMillisecondsPerSecond);
}

namespace {

// `dateStyle` kNone gives the time alone.
std::string formatInStyle(Date date, icu::DateFormat::EStyle dateStyle,
                          icu::DateFormat::EStyle timeStyle, const std::string& locale) {
    std::unique_ptr<icu::DateFormat> dateFormat(
        locale.empty()
            ? icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle)
            : icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle,
                                                      icu::Locale(locale.c_str())));
    if (!dateFormat) return {};
    if (const auto zone = deviceTimeZone(); !zone.empty()) {
        dateFormat->adoptTimeZone(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    }
    icu::UnicodeString text;
    dateFormat->format(date.timeIntervalSince1970() * kMillisecondsPerSecond, text);
    std::string result;
    return text.toUTF8String(result);
}

}  // namespace

std::string shortTime(Date date, const std::string& locale) {
    return formatInStyle(date, icu::DateFormat::kNone, icu::DateFormat::kShort, locale);
}

std::string mediumDateShortTime(Date date, const std::string& locale) {
    return formatInStyle(date, icu::DateFormat::kMedium, icu::DateFormat::kShort, locale);
}

}  // namespace platform::date_format
