#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace platform {

// The table of user-visible wordings, looked up by key. An unknown key gives an empty text.
// Read-only after construction, so any thread may look up.
class Localization {
public:
    Localization() = default;
    // Reads a JSON object of key → text. A missing or unreadable file leaves the table empty
    // and says so in the log.
    explicit Localization(const std::filesystem::path& table);

    // The table for `language` ("en", "de", …) from resources/strings, falling back to English.
    static Localization forLanguage(const std::string& language);

    std::string text(const std::string& key) const;
    bool contains(const std::string& key) const { return texts_.count(key) != 0; }

private:
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace platform
