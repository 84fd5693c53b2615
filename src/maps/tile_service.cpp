/*
 * Serves tile requests by first validating the text coordinates, then looking up the named source.
 * Offline sources are answered from a lazily opened package. Web sources go through a freshness
 * check against the cache, a per-source cool-down after network failures, and a throttled HTTP
 * fetch. The one mutex guards the fetch counter, the cool-down times and the open packages, but it
 * is never held during a network request.
 */
#include "maps/tile_service.h"

#include <optional>

#include "maps/map_settings.h"
#include "maps/tile_picture.h"
#include "platform/log.h"

namespace {

SMTileAnswer refusal(int status, const std::string& why) {
    return {status, "text/plain", why + "\n"};
}

SMTileAnswer picture(std::string bytes) {
    auto type = tilePictureType(bytes);
    return {200, std::move(type), std::move(bytes)};
}

// A whole number of at most `digits` decimal digits, nothing else.
std::optional<int> coordinate(const std::string& text) {
    // The digit limit keeps the value within an int: seven digits top out at 9,999,999.
    if (text.empty() || text.size() > SMTileService::kLargestCoordinateDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

SMTileService::SMTileService(std::shared_ptr<platform::HttpClient> http,
                             std::shared_ptr<platform::Clock> clock,
                             std::shared_ptr<SMTileCache> cache, double fetchTimeoutSeconds)
    : http_(std::move(http)),
      clock_(std::move(clock)),
      cache_(std::move(cache)),
      fetchTimeoutSeconds_(fetchTimeoutSeconds) {}

SMTileAnswer SMTileService::answer(const std::string& sourceName, const std::string& zoomText,
                                   const std::string& xText, const std::string& yText) {
    const auto zoom = coordinate(zoomText);
    const auto x = coordinate(xText);
    const auto y = coordinate(yText);
    if (!zoom || !x || !y) return refusal(400, "a tile address is /tiles/SOURCE/Z/X/Y.png");
    const auto source = SMMapSettings::sourceNamed(sourceName);
    if (!source) return refusal(404, "no map source named " + sourceName);
    if (!source->covers(*zoom)) return refusal(404, "the map source has no tiles at this zoom");
    // covers is checked first, so the shift only sees zooms within the source's own range. At zoom
    // 3, x and y run from 0 to 7.
    if (*x >= (1 << *zoom) || *y >= (1 << *zoom))
        return refusal(400, "the tile lies outside the map at this zoom");
    const SMTileKey key{source->name, *zoom, *x, *y};
    return source->isOffline() ? answerFromPackage(*source, key) : answerFromWeb(*source, key);
}

SMTileAnswer SMTileService::answerFromPackage(const SMTileSource& source, const SMTileKey& key) {
    const auto opened = package(source);
    if (!opened) return refusal(503, "the offline map cannot be read");
    auto tile = opened->tile(key.zoom, key.x, key.y);
    if (!tile) return refusal(404, "the offline map has no such tile");
    return picture(std::move(*tile));
}

SMTileAnswer SMTileService::answerFromWeb(const SMTileSource& source, const SMTileKey& key) {
    auto cached = cache_->find(key);
    const double now = clock_->now().timeIntervalSince1970();
    // A fresh cached tile is answered without touching the network or the cool-down.
    if (cached && now - cached->fetchedAt < SMMapSettings::expirySeconds())
        return picture(std::move(cached->data));
    // During a cool-down, a cached tile of any age is preferred to an error, and no fetch is
    // attempted.
    if (resting(source.name)) {
        if (cached) return picture(std::move(cached->data));
        return refusal(504, "the map server is not reachable just now");
    }
    bool transportFailed = false;
    auto fetched = fetch(source, key, transportFailed);
    if (fetched) {
        // store's result is ignored: a tile the cache refused is still answered.
        cache_->store(key, *fetched, SMMapSettings::cacheLimitBytes());
        return picture(std::move(*fetched));
    }
    // Only an unreachable server starts a cool-down. A failure at now = 1000 leaves the source
    // resting until 1030, while a bad answer does not rest the source.
    if (transportFailed) {
        std::lock_guard lock(mutex_);
        restingUntil_[source.name] = now + kRestAfterFailureSeconds;
    }
    if (cached) return picture(std::move(cached->data));
    // 504 marks a network failure and 502 a server that answered without a picture.
    return transportFailed ? refusal(504, "the map server is not reachable just now")
                           : refusal(502, "the map server sent no picture for this tile");
}

std::optional<std::string> SMTileService::fetch(const SMTileSource& source, const SMTileKey& key,
                                                bool& transportFailed) {
    {
        std::unique_lock lock(mutex_);
        // A counting gate: callers beyond kFetchesAtOnce wait here until a running fetch finishes.
        fetchSlotFree_.wait(lock, [this] { return fetchesRunning_ < kFetchesAtOnce; });
        ++fetchesRunning_;
    }
    platform::HttpRequest request;
    request.url = source.tileUrl(key.zoom, key.x, key.y);
    request.headers = {{"User-Agent", kUserAgent}, {"Accept", "image/png,image/*;q=0.8"}};
    request.timeoutSeconds = fetchTimeoutSeconds_;
    const auto result = http_->perform(request);
    {
        std::lock_guard lock(mutex_);
        --fetchesRunning_;
    }
    // The slot is freed before the result is examined, so a failed fetch still lets the next
    // waiter run.
    fetchSlotFree_.notify_one();
    if (result.error) {
        transportFailed = true;
        platform::log("map tile " + request.url + ": " + result.error->description);
        return std::nullopt;
    }
    // A 200 answer that is not a complete picture is treated like an error status and is never
    // cached.
    if (result.status != 200 || !isTilePicture(result.body)) {
        platform::log("map tile " + request.url + ": answered " + std::to_string(result.status) +
                      " without a picture");
        return std::nullopt;
    }
    return result.body;
}

bool SMTileService::resting(const std::string& sourceName) {
    std::lock_guard lock(mutex_);
    const auto found = restingUntil_.find(sourceName);
    return found != restingUntil_.end() && clock_->now().timeIntervalSince1970() < found->second;
}

std::shared_ptr<SMMBTilesPackage> SMTileService::package(const SMTileSource& source) {
    std::lock_guard lock(mutex_);
    // A failed open leaves an empty pointer in the map, so the next request tries to open the
    // package again. The open runs under the mutex, which delays the other callers' lookups.
    auto& held = packages_[source.name];
    if (!held) {
        std::string error;
        held = SMMBTilesPackage::open(SMMapSettings::packageFolder() / source.packageFile, error,
                                      SMMBTilesPackage::Checks::structure);
        if (!held) platform::log("offline map " + source.name + ": " + error);
    }
    return held;
}
