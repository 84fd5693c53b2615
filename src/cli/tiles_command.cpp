/*
 * Implements the tiles sub-command: listing map sources with the tile cache's use, importing an
 * MBTiles offline map, adding a web map source, choosing the shown source and emptying the cache.
 * run opens a Session, reads every option before the positional words, then dispatches on the word
 * count and first word to one helper. Helpers return 0 on success, 1 when the action failed and 2
 * for a usage error. --name goes only with import, and the add options only with add.
 */
#include "cli/tiles_command.h"

#include <optional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/session.h"
#include "maps/map_settings.h"
#include "maps/shared_tile_service.h"
#include "maps/tile_package_import.h"

namespace cli {

namespace {

int list(CommandIO& io) {
    // Each source's name is compared with this one to mark the chosen source with '*'.
    const auto chosen = SMMapSettings::chosenSource().name;
    io.out << "Map sources (* the one the maps show):\n";
    for (const auto& source : SMMapSettings::sources()) {
        // An offline source shows its package file in place of a URL template.
        io.out << (source.name == chosen ? "* " : "  ") << source.name << "  " << source.title
               << "  zoom " << source.minZoom << "-" << source.maxZoom << "  "
               << (source.isOffline() ? "offline map " + source.packageFile : source.urlTemplate)
               << "\n";
    }
    // The source list is printed even when the cache cannot be opened; the command still fails
    // with 1 in that case.
    const auto service = sharedTileService();
    if (!service) {
        io.err << "quenta: the tile cache " << SMMapSettings::cacheFile().string()
               << " cannot be opened\n";
        return 1;
    }
    const auto use = service->cache().use();
    io.out << "Tile cache: " << use.tiles << " tiles, " << megabytesText(use.bytes) + " MB"
           << " of " << megabytesText(SMMapSettings::cacheLimitBytes()) + " MB"
           << " (" << SMMapSettings::cacheFile().string() << ")\n";
    return 0;
}

int import(const std::string& file, const std::string& name, CommandIO& io) {
    std::string error;
    // On failure the reason is left in error; an empty name lets the map be named after the file,
    // as the help text says.
    const auto source = importTilePackage(file, name, error);
    if (!source) {
        io.err << "quenta: the offline map was not added: " << error << "\n";
        return 1;
    }
    io.out << "Added the offline map '" << source->name << "' (zoom " << source->minZoom << "-"
           << source->maxZoom << "). Choose it in the map settings to show it.\n";
    return 0;
}

// The options of `tiles add`, read before the words so that their values are not taken for words.
struct AddOptions {
    std::optional<std::string> title;
    std::optional<std::string> attribution;
    std::optional<std::string> minZoom;
    std::optional<std::string> maxZoom;

    bool any() const { return title || attribution || minZoom || maxZoom; }
};

int add(const std::vector<std::string>& words, const AddOptions& options, CommandIO& io) {
    SMTileSource source;
    // words holds exactly "add", NAME and URL here, as run checks before calling.
    source.name = words[1];
    // The title defaults to the name, the attribution to empty text.
    source.title = options.title.value_or(source.name);
    source.urlTemplate = words[2];
    source.attribution = options.attribution.value_or("");
    // Each tuple pairs an option's flag with its text and the field it sets, so both zoom options
    // share one check. A value out of range ends the command with 2 before anything is saved. An
    // absent option leaves the field as SMTileSource sets it.
    for (auto [option, text, zoom] : {std::tuple{"--min-zoom", &options.minZoom, &source.minZoom},
                                      {"--max-zoom", &options.maxZoom, &source.maxZoom}}) {
        if (!*text) continue;
        const auto number = wholeNumberIn(**text, 0, SMTileSource::kHighestZoom);
        if (!number) {
            io.err << "quenta: " << option << " takes a zoom level from 0 to 22\n";
            return 2;
        }
        *zoom = static_cast<int>(*number);
    }
    std::string error;
    if (!SMMapSettings::addSource(source, error)) {
        io.err << "quenta: the map source was not added: " << error << "\n";
        return 1;
    }
    io.out << "Added the map source '" << source.name << "'.\n";
    return 0;
}

int use(const std::string& name, CommandIO& io) {
    if (!SMMapSettings::setChosenSource(name)) {
        io.err << "quenta: there is no map source named '" << name
               << "'; `quenta tiles` lists them\n";
        return 1;
    }
    io.out << "The maps now show '" << name << "'.\n";
    return 0;
}

int clear(CommandIO& io) {
    const auto service = sharedTileService();
    // Preset for the case without a service; when clearing fails, whatever clear leaves in it is
    // printed.
    std::string error = "the tile cache cannot be opened";
    if (!service || !service->cache().clear(error)) {
        io.err << "quenta: " << error << "\n";
        return 1;
    }
    io.out << "The tile cache is empty. Offline maps are kept.\n";
    return 0;
}

int run(Arguments& arguments, CommandIO& io) {
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    // Every option is read here, before the unknown-option check and before the positional words.
    const auto name = arguments.value("--name");
    const AddOptions addOptions{arguments.value("--title"), arguments.value("--attribution"),
                                arguments.value("--min-zoom"), arguments.value("--max-zoom")};
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    const auto words = arguments.positionals();
    // add is tried first because it alone accepts the add options; any of them together with
    // another word is a usage error below.
    if (words.size() == 3 && words[0] == "add" && !name) return add(words, addOptions, io);
    if (addOptions.any()) {
        io.err << "quenta: --title, --attribution, --min-zoom and --max-zoom go with `tiles add`\n";
        return 2;
    }
    // --name is allowed only with import; every other form refuses it and falls through to the
    // usage error.
    if (words.empty() && !name) return list(io);
    if (words.size() == 2 && words[0] == "import") return import(words[1], name.value_or(""), io);
    if (words.size() == 2 && words[0] == "use" && !name) return use(words[1], io);
    if (words.size() == 1 && words[0] == "clear" && !name) return clear(io);
    io.err << "quenta: tiles takes no word or one of import, add, use, clear; see `quenta tiles "
              "--help`\n";
    return 2;
}

}  // namespace

Command tilesCommand() {
    return Command{
        "tiles", "list the map sources and the tile cache; add offline maps",
        std::string("usage: quenta tiles [options]\n"
                    "       quenta tiles import FILE.mbtiles [--name NAME] [options]\n"
                    "       quenta tiles add NAME URL [--title TEXT] [--attribution TEXT]\n"
                    "                        [--min-zoom N] [--max-zoom N] [options]\n"
                    "       quenta tiles use NAME [options]\n"
                    "       quenta tiles clear [options]\n\n"
                    "Without a word, lists the map sources (the chosen one marked) and what "
                    "the tile cache\nholds. `import` adds an MBTiles file as an offline map, "
                    "which never uses the network;\nthe file is checked and copied into the "
                    "data directory, named NAME or after the\nfile. `add` adds a web map "
                    "whose tile address URL holds {z}, {x} and {y} (zoom 0-19\nunless told); "
                    "only the tiles a map shows are fetched, and kept in the cache. `use`\n"
                    "chooses the map the screens show. `clear` empties the tile cache; offline "
                    "maps are kept.\n\n"
                    "Options:\n"
                    "  --name NAME      the offline map's name: letters, digits, '-' and "
                    "'_'\n") +
            kCommonOptionsHelp,
        run};
}

}  // namespace cli
