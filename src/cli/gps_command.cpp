/*
 * Prints the fixes a positioning source delivers until enough have come, the wait runs out or
 * access is denied. The command lambda parses --count and --timeout, installs a FixPrinter as the
 * location service's delegate, starts updates and runs the session's system run loop. The printer
 * stops the loop after the wanted number of fixes or on a denial, and a one-shot timer stops it at
 * the deadline. Afterwards the timer, the updates and the delegate are torn down in that order,
 * and the exit status comes from whether the printer got all its fixes.
 */
#include "cli/gps_command.h"

#include <cstdio>
#include <ostream>

#include "cli/session.h"
#include "platform/iso8601.h"
#include "platform/location_source_option.h"

namespace cli {

namespace {

constexpr int kDefaultFixCount = 5;
constexpr double kDefaultTimeoutSeconds = 60;

// Stops the shared run loop when the count is reached or access is denied; any other error is only
// reported and the wait goes on.
class FixPrinter : public platform::LocationServiceDelegate {
  public:
    FixPrinter(CommandIO& io, int wanted, platform::SystemRunLoop& loop)
        : io_(io), wanted_(wanted), loop_(loop) {}

    void didUpdateToLocation(const platform::Location& location,
                             const std::optional<platform::Location>&) override {
        // snprintf cuts a line longer than 159 characters rather than overrunning the buffer.
        char line[160];
        std::snprintf(line, sizeof line, "%s  %.7f  %.7f  alt %.1f m  ±%.1f m  ±%.1f m\n",
                      platform::formatIso8601(location.timestamp).c_str(), location.latitude,
                      location.longitude, location.altitude, location.horizontalAccuracy,
                      location.verticalAccuracy);
        io_.out << line << std::flush;
        // The pre-increment counts this fix first: with --count 5 the fifth fix stops the loop.
        if (++received_ >= wanted_) loop_.stop();
    }

    void didFailWithError(const platform::Error& error) override {
        io_.err << "quenta: positioning: " << error.description << "\n";
        if (error.code == platform::kLocationErrorDenied) {
            denied_ = true;
            loop_.stop();
        }
    }

    // A denial counts as failure even when enough fixes had already arrived.
    bool done() const { return received_ >= wanted_ && !denied_; }

  private:
    CommandIO& io_;
    int wanted_;
    platform::SystemRunLoop& loop_;
    int received_ = 0;
    bool denied_ = false;
};

}  // namespace

Command gpsCommand() {
    return Command{
        "gps", "print the fixes the positioning source delivers",
        std::string("usage: quenta gps [--count N] [--timeout SECONDS] [options]\n\n"
                    "Starts the positioning source chosen with --gps and prints each fix it\n"
                    "delivers: time, latitude, longitude, altitude, horizontal and vertical\n"
                    "accuracy (-1 when unknown). Ends after N fixes (default 5), or with status 1\n"
                    "when SECONDS (default 60) pass first or access to the source is denied.\n\n"
                    "Positioning sources:\n") +
            platform::kLocationSourceOptionHelp + "\nOptions:\n" +
            "  --count N        how many fixes to print\n"
            "  --timeout SECONDS  how long to wait for them\n" +
            kCommonOptionsHelp,
        [](Arguments& arguments, CommandIO& io) {
            const auto countText = arguments.value("--count");
            const auto timeoutText = arguments.value("--timeout");
            Session session(arguments, io.err);
            if (!session.ok()) return 1;
            if (!reportUnknownOptions(arguments, io.err)) return 2;
            int count = kDefaultFixCount;
            double timeout = kDefaultTimeoutSeconds;
            try {
                if (countText) count = std::stoi(*countText);
                if (timeoutText) timeout = std::stod(*timeoutText);
            } catch (const std::exception&) {
                // A count or timeout that stoi or stod cannot parse forces count to 0, so the
                // check below reports it.
                count = 0;
            }
            // Written as !(timeout > 0) so that a NaN timeout, which compares false, is rejected
            // too.
            if (count < 1 || !(timeout > 0)) {
                io.err << "quenta: --count needs a whole number above 0 and --timeout a number of "
                          "seconds above 0\n";
                return 2;
            }
            auto& environment = session.environment();
            auto& loop = static_cast<platform::SystemRunLoop&>(*environment.runLoop);
            auto& service = *environment.locationService;
            FixPrinter printer(io, count, loop);
            service.setDelegate(&printer);
            io.err << "quenta: reading fixes from " << service.description() << "\n";
            service.startUpdatingLocation();
            // A non-repeating timer: if it fires before enough fixes have arrived, printer.done()
            // stays false and the command returns 1.
            auto deadline = loop.scheduleTimer(timeout, false, [&](platform::Timer&) {
                io.err << "quenta: no more fixes within " << timeout << " seconds\n";
                loop.stop();
            });
            loop.run();
            // Invalidated after the loop returns, so a deadline that has not fired yet does not
            // fire later.
            deadline->invalidate();
            service.stopUpdatingLocation();
            // The delegate is cleared before printer, a local, goes out of scope.
            service.setDelegate(nullptr);
            return printer.done() ? 0 : 1;
        }};
}

}  // namespace cli
