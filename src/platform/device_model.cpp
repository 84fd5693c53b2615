/*
 * Reads the hardware model from the installed environment's settings; an unset key gives an empty
 * string.
 */
#include "platform/device_model.h"

#include "platform/environment.h"

namespace platform {

std::string deviceModelIdentifier() {
    return env().defaults->stringForKey(kDeviceModelKey).value_or("");
}

}  // namespace platform
