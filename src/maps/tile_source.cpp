/*
 * Handles map source descriptions: filling a tile URL from its template, converting to and from
 * JSON, validating a source, and supplying the built-in presets. fromJSON passes every parsed
 * source through tileSourceProblem, so only usable sources come back.
 */
#include "maps/tile_source.h"

#include <algorithm>

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is never scanned again. Filling
    // "{z}/{x}" with zoom 12 gives "12/{x}".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // rfind anchored at position 0 only tests for a match at the start.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::string SMTileSource::tileUrl(int zoom, int x, int y) const {
    std::string url = urlTemplate;
    replaceAll(url, "{z}", std::to_string(zoom));
    replaceAll(url, "{x}", std::to_string(x));
    replaceAll(url, "{y}", std::to_string(y));
    return url;
}

nlohmann::json SMTileSource::toJSON() const {
    // The `preset` flag is not written, and fromJSON does not read it.
    return {{"name", name},          {"title", title},
            {"url", urlTemplate},    {"attribution", attribution},
            {"minZoom", minZoom},    {"maxZoom", maxZoom},
            {"package", packageFile}};
}

std::optional<SMTileSource> SMTileSource::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto text = [&json](const char* key) {
        const auto found = json.find(key);
        return found != json.end() && found->is_string() ? found->get<std::string>()
                                                         : std::string();
    };
    // A missing or non-integer zoom becomes -1, which fails the zoom-range check, so a stored
    // source without zooms is refused rather than defaulted.
    const auto number = [&json](const char* key, int fallback) {
        const auto found = json.find(key);
        return found != json.end() && found->is_number_integer() ? found->get<int>() : fallback;
    };
    SMTileSource source{text("name"),        text("title"),         text("url"),
                        text("attribution"), number("minZoom", -1), number("maxZoom", -1),
                        text("package")};
    // A missing title falls back to the name before validation.
    if (source.title.empty()) source.title = source.name;
    if (!tileSourceProblem(source).empty()) return std::nullopt;
    return source;
}

bool isValidTileSourceName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

std::string tileSourceProblem(const SMTileSource& source) {
    if (!isValidTileSourceName(source.name))
        return "a source name is 1 to 64 letters, digits, '-' or '_'";
    // With minZoom ≥ 0, maxZoom ≤ 22 and minZoom ≤ maxZoom, the zoom bounds are both checked.
    if (source.minZoom < 0 || source.maxZoom > SMTileSource::kHighestZoom ||
        source.minZoom > source.maxZoom)
        return "the zoom range lies within 0 to 22, the lowest first";
    // An offline source is judged by its package name alone: the URL is not checked. "a/b.mbtiles"
    // fails because its file name "b.mbtiles" differs from the whole string, and "bad
    // name.mbtiles" fails on its stem.
    if (source.isOffline()) {
        return isValidTileSourceName(std::filesystem::path(source.packageFile).stem().string()) &&
                       std::filesystem::path(source.packageFile).filename() == source.packageFile
                   ? ""
                   : "the package file name is not one Quenta made";
    }
    const auto& url = source.urlTemplate;
    if (!startsWith(url, "https://") && !startsWith(url, "http://"))
        return "the tile address starts with https:// or http://";
    for (const char* part : {"{z}", "{x}", "{y}"}) {
        if (url.find(part) == std::string::npos)
            return std::string("the tile address needs ") + part;
    }
    // These characters would break the address or the page it is placed in, so they are refused.
    if (url.find_first_of(" \t\r\n\"'<>\\") != std::string::npos)
        return "the tile address holds characters a web address cannot";
    return "";
}

const std::vector<SMTileSource>& presetTileSources() {
    // The list is built once, on first use; a function-local static is initialised only once even
    // with concurrent callers.
    static const std::vector<SMTileSource> presets = [] {
        std::vector<SMTileSource> all = {
            {"openstreetmap", "OpenStreetMap", "https://tile.openstreetmap.org/{z}/{x}/{y}.png",
             "© OpenStreetMap contributors", 0, 19, ""},
            {"opentopomap", "OpenTopoMap", "https://a.tile.opentopomap.org/{z}/{x}/{y}.png",
             "Map data © OpenStreetMap contributors, SRTM | Map style © OpenTopoMap (CC-BY-SA)", 0,
             17, ""},
            {"cyclosm", "CyclOSM",
             "https://a.tile-cyclosm.openstreetmap.fr/cyclosm/{z}/{x}/{y}.png",
             "© OpenStreetMap contributors | CyclOSM", 0, 20, ""},
            {"humanitarian", "Humanitarian", "https://a.tile.openstreetmap.fr/hot/{z}/{x}/{y}.png",
             "© OpenStreetMap contributors | Humanitarian OpenStreetMap Team", 0, 19, ""},
        };
        // The flag is set here, not in the initialisers, so the brace lists can leave it out.
        for (auto& source : all) source.preset = true;
        return all;
    }();
    return presets;
}
