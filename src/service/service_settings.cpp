/*
 * Reads a string setting from the installed environment's defaults, and uses the fallback when the
 * setting is absent or empty.
 */
#include "service/service_settings.h"

#include "platform/environment.h"

std::string serviceSetting(const char* key, const char* fallback) {
    auto value = platform::env().defaults->stringForKey(key);
    return value && !value->empty() ? *value : std::string(fallback);
}
