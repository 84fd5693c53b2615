#include "formats/track_identity.h"

#include <cmath>

#include "formats/decimal_text.h"
#include "platform/crypto.h"

namespace formats {

std::string trackIdentity(const std::vector<std::vector<IntakeSample>>& stretches) {
    std::string text;
    for (const auto& stretch : stretches) {
        text += "stretch\n";
        for (const auto& sample : stretch) {
            const auto& fix = sample.location;
            text += std::to_string(std::llround(fix.timestamp.timeIntervalSince1970() * 1000));
            // Exact digits, as the exports write them, so an export reads back the same.
            text += ' ' + decimalText(fix.latitude) + ' ' + decimalText(fix.longitude) + '\n';
        }
    }
    return platform::crypto::sha256HexLower(platform::crypto::bytesOf(text));
}

}  // namespace formats
