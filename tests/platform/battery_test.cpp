/*
 * Tests PowerSupplyBattery against a fake power-supply tree in a temporary directory, with one
 * subdirectory per supply holding a type file and an optional capacity file. A level of -1 means
 * unknown.
 */
#include "platform/battery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/test_environment.h"

namespace {

// Writes the supply's type and, when given, its capacity in percent, each followed by a newline.
void supply(const std::filesystem::path& root, const std::string& name, const std::string& type,
            const std::string& capacity) {
    std::filesystem::create_directories(root / name);
    std::ofstream(root / name / "type") << type << "\n";
    if (!capacity.empty()) std::ofstream(root / name / "capacity") << capacity << "\n";
}

TEST(BatteryTest, ReadsTheFirstBatteryAmongThePowerSupplies) {
    // BAT1 is created first, yet BAT0's 20 is expected, so the battery is chosen by name, not by
    // creation order. A capacity of 57 gives 0.57; 140 or a non-number gives -1.
    struct Case {
        const char* what;
        std::vector<std::array<std::string, 3>> supplies;  // name, type, capacity
        float expected;
    } const cases[] = {
        {"a battery", {{"AC", "Mains", ""}, {"BAT0", "Battery", "57"}}, 0.57f},
        {"the first of two", {{"BAT1", "Battery", "90"}, {"BAT0", "Battery", "20"}}, 0.20f},
        {"mains only", {{"AC", "Mains", ""}}, -1.0f},
        {"unreadable capacity", {{"BAT0", "Battery", "lots"}}, -1.0f},
        {"capacity out of range", {{"BAT0", "Battery", "140"}}, -1.0f},
        {"no power supplies at all", {}, -1.0f},
    };
    for (const auto& c : cases) {
        const auto root = platform::makeTemporaryDirectory();
        for (const auto& [name, type, capacity] : c.supplies) supply(root, name, type, capacity);
        platform::PowerSupplyBattery battery(root);
        // Until monitoring is switched on, the level is -1 whatever the files say.
        EXPECT_FLOAT_EQ(battery.level(), -1.0f) << c.what << ": not monitored yet";
        battery.setMonitoringEnabled(true);
        EXPECT_FLOAT_EQ(battery.level(), c.expected) << c.what;
        std::filesystem::remove_all(root);
    }
}

}  // namespace
