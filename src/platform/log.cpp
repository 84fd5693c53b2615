/*
 * Sends log lines to one process-wide destination, under a mutex. A sink set by setLogSink takes
 * the raw lines in place of any other output. Otherwise each line gets a local time stamp and goes
 * to the log file, optionally echoed to a stream, or to stderr when there is no file or the write
 * fails.
 */
#include "platform/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <ostream>

namespace platform {

namespace {

struct LogDestination {
    LogSink sink;
    std::shared_ptr<LogFile> file;
    std::ostream* echo = nullptr;
};

// Function-local statics exist from their first use, so logging also works during other static
// initialisation.
std::mutex& destinationMutex() {
    static std::mutex mutex;
    return mutex;
}

LogDestination& destination() {
    static LogDestination current;
    return current;
}

std::string stampedLine(std::string_view line) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp takes 19 characters, which fits in the 32-byte buffer.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string text = stamp;
    text += " quenta: ";
    text += line;
    text += '\n';
    return text;
}

}  // namespace

void log(std::string_view line) {
    std::lock_guard lock(destinationMutex());
    auto& current = destination();
    if (current.sink) {
        // The sink gets the line without stamp or newline, and it runs under the lock, so it must
        // not call log itself, because std::mutex is not recursive.
        current.sink(line);
        return;
    }
    const std::string text = stampedLine(line);
    // A log file that cannot be written (a read-only data directory) must not swallow the lines.
    if (!current.file || !current.file->write(text)) {
        std::fputs(text.c_str(), stderr);
        return;
    }
    // The echo happens only after a successful file write and is flushed after each line.
    if (current.echo) *current.echo << text << std::flush;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(destinationMutex());
    // The previous sink is returned so the caller can put it back; setting an empty sink returns
    // output to the file or stderr.
    std::swap(destination().sink, sink);
    return sink;
}

void setLogFile(std::shared_ptr<LogFile> file, std::ostream* echo) {
    std::lock_guard lock(destinationMutex());
    destination().file = std::move(file);
    // Without a file the echo stream is dropped too, because echoing only follows file writes.
    destination().echo = destination().file ? echo : nullptr;
}

}  // namespace platform
