/*
 * Scans every .h and .cpp file below src for the localisation keys the code looks up, then checks
 * that the English strings file has wording for each key. Each file's text is read once and
 * searched with three patterns. Constants passed to localizedString are resolved to their values
 * only after all files are read, because a constant may be defined in a different file from the
 * one that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/localization.h"
#include "platform/paths.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// Localisation keys are dotted words ("activitytype.running.label"); key-value store keys and
// preference names never contain a dot.
bool looksLikeLocalizationKey(const std::string& text) {
    static const std::regex shape(R"([A-Za-z0-9_]+(\.[A-Za-z0-9_]+)+)");
    return std::regex_match(text, shape);
}

// Every key the code looks up: literals passed to localizedString, constants passed to it,
// and, outside the platform layer (whose own keys name other stores), constants named k…Key
// whose value has the shape of a localisation key.
std::set<std::string> keysUsedBySources(const fs::path& sources) {
    static const std::regex literalLookup(R"(localizedString\(\s*"([^"]+)\")");
    static const std::regex constantLookup(
        R"(localizedString\(\s*(?:[A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)\s*\))");
    // Matches any k-prefixed name assigned a string literal. When two files define the same name,
    // the map keeps whichever definition the directory walk reaches last.
    static const std::regex constant(R"((k[A-Za-z0-9_]*)\s*=\s*"([^"]*)\")");
    std::map<std::string, std::string> constants;
    std::set<std::string> lookedUpConstants;
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        for (std::sregex_iterator it(text.begin(), text.end(), literalLookup), end; it != end;
             ++it) {
            keys.insert((*it)[1]);
        }
        for (std::sregex_iterator it(text.begin(), text.end(), constantLookup), end; it != end;
             ++it) {
            lookedUpConstants.insert((*it)[1]);
        }
        for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
            constants[(*it)[1]] = (*it)[2];
            const std::string name = (*it)[1];
            // Only files directly inside a directory named platform count as the platform layer;
            // files in its subdirectories, such as ui, do not.
            const bool platformLayer = entry.path().parent_path().filename() == "platform";
            // Outside that layer, a constant ending in Key whose value is dotted, such as
            // "activitytype.running.label", counts as used even if it never reaches
            // localizedString. A dotless value is skipped.
            if (!platformLayer && name.ends_with("Key") && looksLikeLocalizationKey((*it)[2])) {
                keys.insert((*it)[2]);
            }
        }
    }
    for (const auto& name : lookedUpConstants) {
        if (const auto found = constants.find(name); found != constants.end())
            keys.insert(found->second);
    }
    return keys;
}

TEST(LocalizationKeysTest, EveryKeyTheCodeUsesHasAnEnglishWording) {
    const fs::path root = fs::path(QUENTA_TEST_FIXTURES).parent_path().parent_path();
    const auto keys = keysUsedBySources(root / "src");
    // A key known to be in use guards against the patterns matching nothing, which would let the
    // loop below pass with no checks.
    ASSERT_TRUE(keys.count("activitytype.running.label")) << "the scan no longer finds the lookups";
    const platform::Localization english(platform::resourcesDirectory() / "strings" / "en.json");
    for (const auto& key : keys) {
        EXPECT_FALSE(english.text(key).empty()) << "no English wording for \"" << key << "\"";
    }
}

}  // namespace
