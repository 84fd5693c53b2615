// Feeds arbitrary bytes to the NMEA reader as a recorded log (each sentence also straight to a
// parser), and replays what it yields. Most inputs have their checksums mended first, so that
// the fuzzer reaches the fields instead of stopping at the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/nmea_parser.h"
#include "platform/nmea_source.h"
#include "replay_check.h"

namespace {

// The sentence with the checksum its body calls for.
std::string withMendedChecksum(std::string_view line) {
    if (line.empty() || line.front() != '$') return std::string(line);
    const auto star = line.find('*');
    const auto body = line.substr(1, star == std::string_view::npos ? line.size() - 1 : star - 1);
    unsigned char sum = 0;
    for (const char c : body) sum ^= static_cast<unsigned char>(c);
    char checksum[4];
    std::snprintf(checksum, sizeof checksum, "*%02X", sum);
    return "$" + std::string(body) + checksum;
}

std::string mendedChecksums(std::string_view text) {
    std::string result;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        result += withMendedChecksum(text.substr(start, end - start));
        if (end == text.size()) break;
        result += '\n';
        start = end + 1;
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::TestEnvironment environment;
    if (size == 0) return 0;
    const std::string_view raw(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = data[0] % 4 == 0 ? std::string(raw) : mendedChecksums(raw);

    platform::NmeaParser parser;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        if (auto fix = parser.addSentence(std::string_view(text).substr(start, end - start))) {
            fuzz::requirePlausible(fix->location);
        }
        start = end + 1;
    }
    if (auto fix = parser.finish()) fuzz::requirePlausible(fix->location);

    std::string error;
    auto points = platform::loadNmeaLog(fuzz::writeInputFile(text, "log.nmea"), &error);
    fuzz::require(points || !error.empty());
    if (points) fuzz::requireSoundReplay(environment, std::move(*points));
    return 0;
}
