/*
 * Reads an optional application setting, treating an empty string as no value.
 */
#include "sharing/sharing_settings.h"

#include "platform/environment.h"

namespace sharing {

std::optional<std::string> optionalSetting(const char* key) {
    auto value = platform::env().defaults->stringForKey(key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace sharing
