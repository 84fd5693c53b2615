#pragma once

#include <filesystem>

namespace platform {

// The device's battery. The level is a fraction from 0.0 (empty) to 1.0 (full), or -1.0 when it
// is unknown: no battery, or monitoring switched off. Main thread only.
class Battery {
public:
    virtual ~Battery() = default;
    void setMonitoringEnabled(bool enabled) { monitoring_ = enabled; }
    bool isMonitoringEnabled() const { return monitoring_; }
    float level() const { return monitoring_ ? measuredLevel() : -1.0f; }

protected:
    virtual float measuredLevel() const = 0;

private:
    bool monitoring_ = false;
};

// Reads the first battery among Linux's power supplies (`type` "Battery", `capacity` in percent).
class PowerSupplyBattery final : public Battery {
public:
    explicit PowerSupplyBattery(std::filesystem::path directory = "/sys/class/power_supply")
        : directory_(std::move(directory)) {}

protected:
    float measuredLevel() const override;

private:
    std::filesystem::path directory_;
};

// A battery whose level is set by hand, for tests and machines without one.
class FixedBattery final : public Battery {
public:
    explicit FixedBattery(float level = -1.0f) : level_(level) {}
    void setLevel(float level) { level_ = level; }

protected:
    float measuredLevel() const override { return level_; }

private:
    float level_;
};

}  // namespace platform
