/*
 * Reads and writes map settings in the platform defaults. Tile sources are the presets followed by
 * user-added ones, which are stored as JSON array text; lookups by name return the first match in
 * that order. The settings also hold the chosen source name, a cache limit in megabytes and an
 * expiry in days, each read with a floor of 1. File paths are built under the data directory.
 * Every write calls `synchronize`.
 */
#include "maps/map_settings.h"

#include <cstdio>

#include "platform/environment.h"

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr std::int64_t kBytesPerMegabyte = 1024 * 1024;

platform::Defaults& defaults() {
    return *platform::env().defaults;
}

}  // namespace

std::vector<SMTileSource> SMMapSettings::addedSources() {
    const auto text = defaults().stringForKey(kAddedSourcesKey);
    // Parsing with exceptions off turns bad text into a discarded value, and a missing key gives
    // null; neither is an array, so both yield no added sources.
    const auto list = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<SMTileSource> sources;
    if (!list.is_array()) return sources;
    for (const auto& entry : list) {
        // Entries that `fromJSON` rejects are dropped without notice.
        if (auto source = SMTileSource::fromJSON(entry)) sources.push_back(std::move(*source));
    }
    return sources;
}

std::vector<SMTileSource> SMMapSettings::sources() {
    auto all = presetTileSources();
    // Presets come first, so a preset wins over an added source with the same name.
    for (auto& source : addedSources()) all.push_back(std::move(source));
    return all;
}

std::optional<SMTileSource> SMMapSettings::sourceNamed(const std::string& name) {
    for (auto& source : sources()) {
        if (source.name == name) return source;
    }
    return std::nullopt;
}

SMTileSource SMMapSettings::chosenSource() {
    const auto chosen = defaults().stringForKey(kChosenSourceKey);
    if (chosen) {
        if (auto source = sourceNamed(*chosen)) return *source;
    }
    // An unset, unknown or removed name falls back to the first preset, so the preset list must
    // not be empty.
    return presetTileSources().front();
}

bool SMMapSettings::setChosenSource(const std::string& name) {
    // An unknown name is refused and the stored choice stays as it was.
    if (!sourceNamed(name)) return false;
    defaults().setString(kChosenSourceKey, name);
    defaults().synchronize();
    return true;
}

bool SMMapSettings::addSource(const SMTileSource& source, std::string& error) {
    // An empty problem text means the source is acceptable.
    error = tileSourceProblem(source);
    if (!error.empty()) return false;
    // Names are unique across presets and added sources.
    if (sourceNamed(source.name)) {
        error = "a map source named '" + source.name + "' exists already";
        return false;
    }
    auto list = nlohmann::json::array();
    // The list is rebuilt from the parsed entries, so entries `fromJSON` rejected are also dropped
    // from storage.
    for (const auto& added : addedSources()) list.push_back(added.toJSON());
    auto entry = source.toJSON();
    // A source without a title is listed under its name.
    if (entry["title"].get<std::string>().empty()) entry["title"] = source.name;
    list.push_back(std::move(entry));
    defaults().setString(kAddedSourcesKey, list.dump());
    // A failed write returns false, with the store's message left in `error`.
    if (!defaults().synchronize(&error)) return false;
    return true;
}

std::int64_t SMMapSettings::cacheLimitBytes() {
    const auto megabytes = defaults().hasKey(kCacheLimitKey)
                               ? defaults().integerForKey(kCacheLimitKey)
                               : kDefaultCacheLimitMegabytes;
    // Stored values below 1 count as 1 MB. For example, 0 or −5 gives 1,048,576 bytes, and 200
    // gives 209,715,200.
    return std::max<std::int64_t>(megabytes, 1) * kBytesPerMegabyte;
}

void SMMapSettings::setCacheLimitMegabytes(std::int64_t megabytes) {
    // The same floor is applied on write, so the stored value is at least 1.
    defaults().setInteger(kCacheLimitKey, std::max<std::int64_t>(megabytes, 1));
    defaults().synchronize();
}

double SMMapSettings::expirySeconds() {
    const auto days = defaults().hasKey(kExpiryDaysKey) ? defaults().integerForKey(kExpiryDaysKey)
                                                        : kDefaultExpiryDays;
    // For example, 7 days gives 604,800 seconds, and 0 or a negative value gives one day (86,400).
    return static_cast<double>(std::max<std::int64_t>(days, 1)) * kSecondsPerDay;
}

std::filesystem::path SMMapSettings::cacheFile() {
    return platform::env().dataDirectory / kCacheFileName;
}

std::filesystem::path SMMapSettings::packageFolder() {
    return platform::env().dataDirectory / kPackageFolderName;
}

// This uses one decimal, e.g. 1,572,864 bytes gives "1.5".
std::string megabytesText(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f",
                  static_cast<double>(bytes) / static_cast<double>(kBytesPerMegabyte));
    return text;
}
