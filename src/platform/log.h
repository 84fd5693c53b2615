#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "platform/log_file.h"

namespace platform {

// The system log: free-text lines without levels, for whoever looks into a fault, never for the
// user at the terminal. A line goes to the installed sink when there is one (a test reading the
// lines), else with a time stamp to the log file when one is set and can be written, else to
// standard error. Any thread.
void log(std::string_view line);

using LogSink = std::function<void(std::string_view line)>;
// Installs `sink` and returns the one it replaces (an empty sink means the log file or standard
// error).
LogSink setLogSink(LogSink sink);

// Sends the stamped lines to `file`, and also to `echo` when one is given (the stream must outlive
// the setting); a null file returns them to standard error.
void setLogFile(std::shared_ptr<LogFile> file, std::ostream* echo = nullptr);

}  // namespace platform

// The diagnostic file log. Callers hand it lines such as state changes; it keeps none of them.
class DebugCode {
public:
    static void debugLogString(std::string_view) {}
    static void clearDebugFile() {}
    static void emailDebugFile() {}
};
