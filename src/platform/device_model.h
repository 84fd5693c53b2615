#pragma once

#include <string>

namespace platform {

// The setting that names the device's hardware model, as a phone reports it ("iPhone2,1"); a
// board or laptop has none unless the user sets one to match its receiver's quality.
inline constexpr const char* kDeviceModelKey = "deviceModel";

// The hardware model identifier from the settings; empty when none is set.
std::string deviceModelIdentifier();

}  // namespace platform
