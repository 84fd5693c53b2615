/*
 * Picks the accuracy threshold in metres from the device model identifier: 170 for one exact
 * identifier, 150 for identifiers starting with the second prefix, and 130 for all others.
 */
#include "recording/gps_strength.h"

#include <string>

#include "platform/device_model.h"

namespace {

constexpr const char* kFirstGenerationModel = "iPhone1,2";
constexpr const char* kSecondGenerationModelPrefix = "iPhone2";
constexpr int kFirstGenerationThreshold = 170;
constexpr int kSecondGenerationThreshold = 150;
constexpr int kDefaultThreshold = 130;

}  // namespace

int SMGPSStrength::minGPStrengthRequired() {
    const std::string model = platform::deviceModelIdentifier();
    if (model == kFirstGenerationModel) return kFirstGenerationThreshold;
    // A prefix match, checked after the exact one.
    if (model.starts_with(kSecondGenerationModelPrefix)) return kSecondGenerationThreshold;
    return kDefaultThreshold;
}
