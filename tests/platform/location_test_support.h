#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/location_service.h"
#include "platform/run_loop.h"

namespace quenta_test {

// Keeps every callback a positioning service makes.
class CollectingDelegate : public platform::LocationServiceDelegate {
  public:
    struct Update {
        platform::Location location;
        std::optional<platform::Location> previous;
    };

    void didUpdateToLocation(const platform::Location& location,
                             const std::optional<platform::Location>& previous) override {
        updates.push_back({location, previous});
    }
    void didFailWithError(const platform::Error& error) override { errors.push_back(error); }

    std::vector<Update> updates;
    std::vector<platform::Error> errors;
};

// Runs a manual loop that threaded sources post to until `done` holds or `seconds` pass on the
// wall clock; returns whether `done` came to hold.
inline bool runUntil(platform::ManualRunLoop& loop, const std::function<bool()>& done,
                     double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        loop.runUntilIdle();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace quenta_test
