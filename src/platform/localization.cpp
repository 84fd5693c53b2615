/*
 * Loads a key-to-text table from a JSON file. forLanguage picks the language's file in the
 * resources strings directory and uses the English one when that file is absent.
 */
#include "platform/localization.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/paths.h"

namespace platform {

Localization::Localization(const std::filesystem::path& table) {
    std::ifstream in(table);
    if (!in) {
        log("no wordings table at " + table.string());
        return;
    }
    // Parsing with exceptions turned off gives a discarded value for malformed text instead of
    // throwing.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log("the wordings table " + table.string() + " is not a JSON object; texts stay empty");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        // Entries whose value is not a string are skipped without a log line.
        if (value.is_string()) texts_[key] = value.get<std::string>();
    }
}

Localization Localization::forLanguage(const std::string& language) {
    const auto directory = resourcesDirectory() / "strings";
    const auto table = directory / (language + ".json");
    std::error_code ec;
    // The error_code form of exists() means a failed check counts as a missing file instead of
    // throwing. If en.json is missing too, the constructor logs it and leaves the table empty.
    return Localization(std::filesystem::exists(table, ec) ? table : directory / "en.json");
}

std::string Localization::text(const std::string& key) const {
    const auto found = texts_.find(key);
    // Returns a copy of the text; an unknown key gives an empty string.
    return found == texts_.end() ? std::string() : found->second;
}

}  // namespace platform
