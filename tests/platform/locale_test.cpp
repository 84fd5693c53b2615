/*
 * Checks how C-library locale strings become ICU-style names. The encoding after a dot and any
 * modifier after @ are dropped, and a hyphen becomes an underscore. C, POSIX and the empty string
 * give empty results. localeFromEnvironment must take the first variable set in the order LC_ALL,
 * LC_MESSAGES, LANG, and an empty value counts as unset.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/locale.h"

namespace {

TEST(LocaleTest, NamesFromTheCLibraryBecomeIcuNames) {
    const struct {
        const char* name;
        const char* canonical;
        const char* country;
        const char* language;
    } cases[] = {
        {"en_GB", "en_GB", "GB", "en"},
        {"de_DE.UTF-8", "de_DE", "DE", "de"},
        {"de_DE.UTF-8@euro", "de_DE", "DE", "de"},
        {"en-US", "en_US", "US", "en"},
        {"fr", "fr", "", "fr"},
        {"C", "", "", ""},
        {"C.UTF-8", "", "", ""},
        {"POSIX", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::canonicalLocale(c.name), c.canonical) << c.name;
        EXPECT_EQ(platform::countryCodeOfLocale(c.name), c.country) << c.name;
        EXPECT_EQ(platform::languageOfLocale(c.name), c.language) << c.name;
    }
}

TEST(LocaleTest, TheFirstVariableSetDecidesInTheCLibrarysOrder) {
    using Variables = std::map<std::string, std::string>;
    const struct {
        Variables variables;
        const char* locale;
    } cases[] = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_GB"}}, "de_DE"},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "en_GB"}}, "fr_FR"},
        {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, "en_GB"},
        {{{"LANG", "C"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const auto locale =
            platform::localeFromEnvironment([&](const char* name) -> std::optional<std::string> {
                const auto found = c.variables.find(name);
                if (found == c.variables.end()) return std::nullopt;
                return found->second;
            });
        EXPECT_EQ(locale, c.locale);
    }
}

}  // namespace
