#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::ui {

// The published screen states, numbered from 1, and the server-sent events that bring a browser
// from the version it holds to the newest: the patches in between while the feed still keeps them,
// else the whole state (docs/ui-protocol.md). `publish` is called from one thread (the program's
// main thread); any thread may read and wait.
class StateFeed {
  public:
    static constexpr std::size_t kKeptPatches = 64;

    // Makes `state` the newest version. A state equal to the newest one is no new version; returns
    // whether there was one.
    bool publish(nlohmann::json state);

    std::uint64_t version() const;
    // The newest state as JSON text ("{}" before the first).
    std::string stateText() const;

    // The events a browser holding version `held` (0: none) needs, and that browser's version
    // after them. Empty when it is up to date.
    std::string eventsSince(std::uint64_t& held) const;

    // Waits up to `timeout` for a version newer than `held` and returns its events (empty on
    // timeout); none once the feed is closed.
    std::optional<std::string> waitForEvents(std::uint64_t& held, std::chrono::milliseconds timeout);
    // Wakes every waiter for good.
    void close();

  private:
    std::string eventsSinceLocked(std::uint64_t& held) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    nlohmann::json state_ = nlohmann::json::object();
    std::uint64_t version_ = 0;
    // The patch event of each of the last versions, oldest first.
    std::deque<std::string> patchEvents_;
    bool closed_ = false;
};

// JSON text that never throws: strings that are not valid UTF-8 (a name typed or imported with a
// broken encoding) are written with replacement characters.
std::string dumpJson(const nlohmann::json& value);

}  // namespace platform::ui
