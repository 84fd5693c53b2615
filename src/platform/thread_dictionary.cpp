/*
 * Keeps one map per thread in a function-local thread_local, created on first use in each thread;
 * the thread name is one entry in it under a fixed key.
 */
#include "platform/thread_dictionary.h"

namespace platform {

namespace {
constexpr const char* kThreadNameKey = "platform.threadName";
}

std::map<std::string, std::any>& ThreadDictionary::current() {
    thread_local std::map<std::string, std::any> dictionary;
    return dictionary;
}

void ThreadDictionary::setThreadName(const std::string& name) { current()[kThreadNameKey] = name; }

std::string ThreadDictionary::threadName() {
    const auto found = current().find(kThreadNameKey);
    if (found == current().end()) return {};
    // A value of another type under the key gives an empty name instead of throwing, since the
    // pointer form of any_cast returns null.
    const auto* name = std::any_cast<std::string>(&found->second);
    return name ? *name : std::string();
}

}  // namespace platform
