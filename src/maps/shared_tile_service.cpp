/*
 * Keeps one lazily made tile service for each installed environment, dropped when the environment
 * resets.
 */
#include "maps/shared_tile_service.h"

#include "maps/map_settings.h"
#include "platform/environment.h"
#include "platform/log.h"

namespace {

std::shared_ptr<SMTileService>& held() {
    static std::shared_ptr<SMTileService> service;
    // This static initialiser runs once and registers a hook that empties the slot, so the next
    // sharedTileService call builds a new service.
    static const bool hooked = [] {
        platform::Environment::addResetHook([] { held().reset(); });
        return true;
    }();
    (void)hooked;
    return service;
}

}  // namespace

std::shared_ptr<SMTileService> sharedTileService() {
    auto& service = held();
    if (service) return service;
    auto& environment = platform::env();
    std::string error;
    std::shared_ptr<SMTileCache> cache =
        SMTileCache::open(SMMapSettings::cacheFile(), environment.clock, error);
    // A failure is not remembered: every later call tries to open the cache again.
    if (!cache) {
        platform::log(error);
        return nullptr;
    }
    service =
        std::make_shared<SMTileService>(environment.http, environment.clock, std::move(cache));
    return service;
}
