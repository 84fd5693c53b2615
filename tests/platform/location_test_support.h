#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/location_service.h"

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

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace quenta_test
