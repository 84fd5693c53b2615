// Feeds arbitrary bytes to the settings store as the file it finds at start. A file it cannot
// use is moved aside with a reason; a file it takes must give every value it holds to every
// reader without fault, and after a write and a fresh start the same values again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/defaults.h"
#include "platform/test_environment.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct Readings {
    bool has;
    bool flag;
    std::int64_t integer;
    double real;
    std::optional<std::string> text;
    std::optional<platform::Date> date;
    std::optional<nlohmann::json> dictionary;

    bool operator==(const Readings& other) const {
        const bool sameReal = real == other.real || (std::isnan(real) && std::isnan(other.real));
        return has == other.has && flag == other.flag && integer == other.integer && sameReal &&
               text == other.text && date == other.date && dictionary == other.dictionary;
    }
};

Readings readAll(const platform::Defaults& defaults, const std::string& key) {
    return {defaults.hasKey(key),          defaults.boolForKey(key),   defaults.integerForKey(key),
            defaults.doubleForKey(key),    defaults.stringForKey(key), defaults.dateForKey(key),
            defaults.dictionaryForKey(key)};
}

// The keys the file names, when it is the store's kind of document at all.
std::vector<std::string> keysIn(std::string_view text) {
    std::vector<std::string> keys = {"absent"};
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) return keys;
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) return keys;
    for (const auto& [key, value] : values->items()) keys.push_back(key);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::TestEnvironment environment;
    static const auto directory = platform::makeTemporaryDirectory("quenta-fuzz-defaults");
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    const auto file = directory / "defaults.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<long>(text.size()));

    std::vector<Readings> first;
    const auto keys = keysIn(text);
    {
        platform::Defaults defaults(file);
        if (!defaults.loadError().empty()) {
            require(!std::filesystem::exists(file));
            return 0;
        }
        for (const auto& key : keys) first.push_back(readAll(defaults, key));
        std::string error;
        require(defaults.synchronize(&error));
    }
    platform::Defaults restarted(file);
    require(restarted.loadError().empty());
    for (std::size_t i = 0; i < keys.size(); ++i) require(readAll(restarted, keys[i]) == first[i]);
    return 0;
}
