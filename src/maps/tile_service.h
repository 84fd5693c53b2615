#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "maps/mbtiles_package.h"
#include "maps/tile_cache.h"
#include "maps/tile_source.h"
#include "platform/clock.h"
#include "platform/http_client.h"

// What the tile address answers.
struct SMTileAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
};

// Answers the page's tile requests, `/tiles/SOURCE/Z/X/Y.png`. An offline package answers from
// its file. A web source answers from the cache while the tile is fresh; otherwise the tile is
// fetched (only the tile asked for: the page asks for what it shows, nothing is fetched ahead),
// checked to be a picture, stored and answered. When the server is down, slow or sends no
// picture, a cached tile is answered however old it is, and the source is left alone for a short
// while so that a map full of missing tiles does not queue up one time-out after another.
//
// Called on the UI server's threads, several at once; at most kFetchesAtOnce fetches run at a
// time, as the usual tile servers ask.
class SMTileService {
  public:
    static constexpr const char* kUserAgent =
        "Quenta/1.0 (personal GPS fitness tracker; tiles fetched as viewed)";
    static constexpr double kFetchTimeoutSeconds = 10;
    static constexpr double kRestAfterFailureSeconds = 30;
    static constexpr int kFetchesAtOnce = 2;
    static constexpr int kLargestCoordinateDigits = 7;

    SMTileService(std::shared_ptr<platform::HttpClient> http,
                  std::shared_ptr<platform::Clock> clock, std::shared_ptr<SMTileCache> cache,
                  double fetchTimeoutSeconds = kFetchTimeoutSeconds);

    SMTileAnswer answer(const std::string& sourceName, const std::string& zoomText,
                        const std::string& xText, const std::string& yText);

    SMTileCache& cache() { return *cache_; }

  private:
    SMTileAnswer answerFromPackage(const SMTileSource& source, const SMTileKey& key);
    SMTileAnswer answerFromWeb(const SMTileSource& source, const SMTileKey& key);
    // The picture fetched, or none; `transportFailed` tells a server that could not be reached in
    // time from one that answered badly.
    std::optional<std::string> fetch(const SMTileSource& source, const SMTileKey& key,
                                     bool& transportFailed);
    bool resting(const std::string& sourceName);
    std::shared_ptr<SMMBTilesPackage> package(const SMTileSource& source);

    std::shared_ptr<platform::HttpClient> http_;
    std::shared_ptr<platform::Clock> clock_;
    std::shared_ptr<SMTileCache> cache_;
    double fetchTimeoutSeconds_;
    std::mutex mutex_;
    std::condition_variable fetchSlotFree_;
    int fetchesRunning_ = 0;
    std::map<std::string, double> restingUntil_;
    std::map<std::string, std::shared_ptr<SMMBTilesPackage>> packages_;
};
