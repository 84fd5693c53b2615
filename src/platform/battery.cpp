/*
 * Finds the charge by listing the power-supply directory in sorted order, skipping entries whose
 * type file does not read Battery, and turning the first well-formed capacity into a fraction.
 */
#include "platform/battery.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

namespace {

// Empty when the file is missing or unreadable, so a supply without a type file is skipped.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

float PowerSupplyBattery::measuredLevel() const {
    std::error_code ec;
    std::vector<std::filesystem::path> supplies;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec))
        supplies.push_back(entry.path());
    // Directory order is arbitrary; BAT0 before BAT1 keeps the answer stable.
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        if (firstLine(supply / "type") != "Battery") continue;
        const std::string capacity = firstLine(supply / "capacity");
        int percent = -1;
        const char* end = capacity.data() + capacity.size();
        const auto [stop, error] = std::from_chars(capacity.data(), end, percent);
        // The whole text must be a number from 0 to 100: "87" gives 0.87, while "87%" or "150"
        // move on to the next supply.
        if (error == std::errc() && stop == end && percent >= 0 && percent <= 100) {
            return static_cast<float>(percent) / 100.0f;
        }
    }
    // Also reached when the directory cannot be listed, since the iterator then yields no entries.
    return -1.0f;
}

}  // namespace platform
