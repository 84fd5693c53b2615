/*
 * Turns an MBTiles file into an offline map source: the package is opened once to read its name,
 * zoom range and attribution, then closed. A source name is picked and checked against the naming
 * rule and the existing sources. The file is then copied into the package folder and the source is
 * registered with the settings. Each failing step leaves an error message and returns none. A copy
 * made before a failed registration is removed.
 */
#include "maps/tile_package_import.h"

#include <algorithm>

#include "maps/map_settings.h"
#include "maps/mbtiles_package.h"

namespace {

// Letters, digits, '-' and '_' of `text`, other characters turned into '-'.
std::string sourceNameFrom(const std::string& text) {
    // Truncation to 64 keeps the result within the length limit of isValidTileSourceName. An empty
    // `text` yields "", which that check refuses later.
    std::string name;
    for (char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        // Each byte is judged alone, so each byte of a multi-byte UTF-8 letter becomes its own
        // '-': "Map é" gives "Map---".
        name += kept ? c : '-';
    }
    return name.substr(0, 64);
}

}  // namespace

std::optional<SMTileSource> importTilePackage(const std::filesystem::path& file,
                                              const std::string& name, std::string& error) {
    // The package's own checks run here, and their reason is left in `error`.
    auto package = SMMBTilesPackage::open(file, error);
    if (!package) return std::nullopt;
    // The package is closed before copying, so its file is not held open while it is copied.
    const auto info = package->info();
    package.reset();

    SMTileSource source;
    // An explicit `name` is used exactly as given and is never sanitised, so a bad one is refused
    // below rather than repaired.
    source.name = !name.empty()        ? name
                  : !info.name.empty() ? sourceNameFrom(info.name)
                                       : sourceNameFrom(file.stem().string());
    if (!isValidTileSourceName(source.name)) {
        error = "'" + source.name + "' cannot name a map source: use letters, digits, '-' or '_'";
        return std::nullopt;
    }
    if (SMMapSettings::sourceNamed(source.name)) {
        error = "a map source named '" + source.name + "' exists already; choose another --name";
        return std::nullopt;
    }
    // The package's own name stays readable as the title, even when the source name was derived
    // from it.
    source.title = info.name.empty() ? source.name : info.name;
    source.attribution = info.attribution;
    source.minZoom = info.minZoom;
    source.maxZoom = info.maxZoom;
    source.packageFile = source.name + ".mbtiles";

    const auto folder = SMMapSettings::packageFolder();
    const auto target = folder / source.packageFile;
    // The copy goes to a side file first, so the final name only ever appears through a complete
    // rename. `overwrite_existing` replaces a side file left behind by an earlier failed attempt.
    const auto partial = folder / (source.packageFile + ".partial");
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (!failure)
        std::filesystem::copy_file(file, partial, std::filesystem::copy_options::overwrite_existing,
                                   failure);
    if (!failure) std::filesystem::rename(partial, target, failure);
    // One error code is shared by the three steps, and each step runs only if every step before it
    // succeeded.
    if (failure) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        error = "the package cannot be copied into " + folder.string() + ": " + failure.message();
        return std::nullopt;
    }
    // The settings are changed last, so a refused registration only has to remove the copied file.
    if (!SMMapSettings::addSource(source, error)) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        return std::nullopt;
    }
    return source;
}
