/*
 * Turns each published state into a version number and a JSON patch event against the previous
 * state, kept in a bounded deque under one mutex. Readers catch up from the version they hold,
 * getting patches or the whole state, and waiters sleep on the condition variable until publish or
 * close wakes them.
 */
#include "platform/ui/state_feed.h"

#include "platform/ui/json_patch.h"

namespace platform::ui {

std::string dumpJson(const nlohmann::json& value) {
    // Compact output, with invalid UTF-8 replaced instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool StateFeed::publish(nlohmann::json state) {
    // Only this thread writes the state, so it may be read here without the lock.
    auto patch = jsonPatch(state_, state);
    // An unchanged state gives no new version, except on the first publish, which always becomes
    // version 1, even if it equals the initial empty object.
    if (patch.empty() && version_ > 0) return false;
    // The event is built outside the lock and names version_ + 1, the number the increment below
    // gives.
    std::string event = "data: {\"version\":" + std::to_string(version_ + 1) +
                        ",\"patch\":" + dumpJson(patch) + "}\n\n";
    {
        std::lock_guard lock(mutex_);
        state_ = std::move(state);
        ++version_;
        patchEvents_.push_back(std::move(event));
        if (patchEvents_.size() > kKeptPatches) patchEvents_.pop_front();
    }
    changed_.notify_all();
    return true;
}

std::uint64_t StateFeed::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

std::string StateFeed::stateText() const {
    std::lock_guard lock(mutex_);
    return dumpJson(state_);
}

std::string StateFeed::eventsSince(std::uint64_t& held) const {
    std::lock_guard lock(mutex_);
    return eventsSinceLocked(held);
}

std::string StateFeed::eventsSinceLocked(std::uint64_t& held) const {
    if (held == version_) return {};
    // With version_ at 70 and 64 kept patches, the oldest kept patch is version 7.
    const std::uint64_t oldestPatch = version_ + 1 - patchEvents_.size();
    std::string events;
    // The whole state is sent for a browser holding nothing, one claiming a version beyond the
    // newest, or one behind the kept patches. For example, with the oldest at 7, held 5 gets the
    // state, while held 6 gets patches 7 to 70.
    if (held == 0 || held > version_ || held + 1 < oldestPatch) {
        events = "data: {\"version\":" + std::to_string(version_) + ",\"state\":" +
                 dumpJson(state_) + "}\n\n";
    } else {
        for (auto next = held + 1; next <= version_; ++next)
            events += patchEvents_[next - oldestPatch];
    }
    held = version_;
    return events;
}

std::optional<std::string> StateFeed::waitForEvents(std::uint64_t& held,
                                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; on timeout, eventsSinceLocked returns empty
    // because held still equals version_.
    changed_.wait_for(lock, timeout, [&] { return closed_ || (version_ > 0 && held != version_); });
    if (closed_) return std::nullopt;
    return eventsSinceLocked(held);
}

void StateFeed::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

}  // namespace platform::ui
