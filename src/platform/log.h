#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The system log: free-text lines without levels. By default they go to standard error with a
// time stamp; a test or the program may route them elsewhere. Any thread.
void log(std::string_view line);

using LogSink = std::function<void(std::string_view line)>;
// Installs `sink` and returns the one it replaces (an empty sink means standard error).
LogSink setLogSink(LogSink sink);

}  // namespace platform

// The diagnostic file log. Callers hand it lines such as state changes; it keeps none of them.
class DebugCode {
public:
    static void debugLogString(std::string_view) {}
    static void clearDebugFile() {}
    static void emailDebugFile() {}
};
