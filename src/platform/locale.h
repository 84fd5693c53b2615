#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The user's locale: an identifier such as "en_GB" chosen by the `--locale` option or, without
// it, by the environment variables LC_ALL, LC_MESSAGES and LANG (the first one set wins, as the C
// library decides). The program keeps the choice in `Environment::locale`. Pure functions over
// ICU; any thread.
namespace platform {

// Reads one environment variable; nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The locale named by LC_ALL, LC_MESSAGES or LANG ("" when none is set or it names the
// portable "C"/"POSIX" locale).
std::string localeFromEnvironment(const EnvironmentReader& read);
// The same, read from the process environment.
std::string localeFromEnvironment();

// A locale name as the C library writes it ("de_DE.UTF-8@euro") in ICU's form ("de_DE"); ""
// for "C", "POSIX" and the empty name.
std::string canonicalLocale(std::string_view name);

// Upper-case ISO country code of the locale ("GB"), "" when it names none.
std::string countryCodeOfLocale(const std::string& locale);
// Lower-case language code ("en"), "" when it names none.
std::string languageOfLocale(const std::string& locale);

// The country code of the installed environment's locale.
std::string currentCountryCode();

}  // namespace platform
