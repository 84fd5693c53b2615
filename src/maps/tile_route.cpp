/*
 * Ties the page's tile addresses to the tile service.
 */
#include "maps/tile_route.h"

std::string tileAddressTemplate(const SMTileSource& source) {
    return "/tiles/" + source.name + "/{z}/{x}/{y}.png";
}

void installTileRoute(platform::ui::UiServer& server, std::shared_ptr<SMTileService> service) {
    // The four path segments arrive as raw text. The service, not the pattern, decides whether
    // they are numbers and a known source, and the content type follows the bytes even though the
    // address ends in .png.
    server.addGetRoute(
        R"(/tiles/([^/]+)/([^/]+)/([^/]+)/([^/]+)\.png)",
        [service](const std::vector<std::string>& captures) {
            auto answer = service->answer(captures[0], captures[1], captures[2], captures[3]);
            return platform::ui::UiServer::Reply{answer.status, std::move(answer.contentType),
                                                 std::move(answer.body)};
        });
}
