/*
 * Derives locale identifiers from the environment and asks ICU for their country and language.
 * Every name passes through canonicalLocale before anything else uses it.
 */
#include "platform/locale.h"

#include <unicode/locid.h>

#include <cstdlib>

#include "platform/environment.h"

namespace platform {

namespace {

// In order of precedence: the first variable with a non-empty value decides.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

icu::Locale icuLocale(const std::string& locale) {
    return icu::Locale::createCanonical(canonicalLocale(locale).c_str());
}

}  // namespace

std::string localeFromEnvironment(const EnvironmentReader& read) {
    for (const char* variable : kLocaleVariables) {
        const auto value = read(variable);
        // An empty value moves on to the next variable. A value of "C" or "POSIX" returns "" at
        // once, without reading the variables after it.
        if (value && !value->empty()) return canonicalLocale(*value);
    }
    return {};
}

std::string localeFromEnvironment() {
    // An unset variable gives nothing, which the loop treats like an empty one.
    return localeFromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

std::string canonicalLocale(std::string_view name) {
    // The code set and modifier say nothing about language or country.
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    std::string result(name);
    for (char& c : result) {
        // Hyphens become underscores, so "en-GB" and "en_GB" name the same locale.
        if (c == '-') c = '_';
    }
    return result;
}

std::string countryCodeOfLocale(const std::string& locale) {
    return icuLocale(locale).getCountry();
}

std::string languageOfLocale(const std::string& locale) {
    return icuLocale(locale).getLanguage();
}

std::string currentCountryCode() {
    return countryCodeOfLocale(env().locale);
}

}  // namespace platform
