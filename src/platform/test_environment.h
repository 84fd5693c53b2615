#pragma once

#include <filesystem>
#include <memory>

#include "platform/environment.h"

namespace platform {

// A whole environment for a test: manual time, a manual run loop, a fresh notification centre,
// the locale "en_US", and defaults in a temporary data directory that is removed afterwards.
// Constructing it installs it (resetting every singleton); destroying it uninstalls it.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    ManualClock& clock() { return *clock_; }
    ManualRunLoop& loop() { return *loop_; }
    Environment& environment() { return *environment_; }
    const std::filesystem::path& dataDirectory() const { return environment_->dataDirectory; }

    // Reads the defaults file again, as a restarted program would.
    void reloadDefaults();

private:
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<ManualRunLoop> loop_;
    std::shared_ptr<Environment> environment_;
};

// A fresh, empty directory under the system's temporary directory.
std::filesystem::path makeTemporaryDirectory(const std::string& prefix = "quenta-test");

}  // namespace platform
