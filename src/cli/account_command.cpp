/*
 * Implements `quenta account`. It validates the options and the password line, then stores the
 * account through SMVeltrano::setAccount. With --check it runs the session's event loop until the
 * service answers a test login. Exit status 2 marks usage errors; 1 marks a store or service
 * failure or a rejected login; 0 marks success.
 */
#include "cli/account_command.h"

#include <istream>
#include <optional>
#include <ostream>

#include "cli/service_loop.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "service/veltrano.h"

namespace cli {

Command accountCommand() {
    return Command{
        "account", "set the training-log account (password from standard input)",
        std::string(
            "usage: quenta account --username NAME [--check] < password-file\n\n"
            "Stores the user name and the password of the training-log account in the\n"
            "current profile. The password is the first line of standard input; it is\n"
            "stored encrypted. Changing the account switches automatic uploads off.\n\nOptions:\n"
            "  --username NAME  the account's user name\n"
            "  --check          log in once with the new account and say whether it worked\n") +
            kCommonOptionsHelp,
        [](Arguments& arguments, CommandIO& io) {
            Session session(arguments, io.err);
            if (!session.ok()) return 1;
            // Options are read before reportUnknownOptions so that they count as known.
            const auto username = arguments.value("--username");
            const bool check = arguments.flag("--check");
            if (!reportUnknownOptions(arguments, io.err)) return 2;
            if (!username || username->empty()) {
                io.err << "quenta: give the user name with --username\n";
                return 2;
            }
            std::string password;
            std::getline(io.in, password);
            // A CRLF-ended first line loses its carriage return, so "secret\r\n" stores "secret".
            if (!password.empty() && password.back() == '\r') password.pop_back();
            if (password.empty()) {
                io.err << "quenta: the password is read from standard input and none came\n";
                return 2;
            }
            // The store is checked only after the input is valid, so usage errors never touch it.
            if (!storeUsable(StoreUse::Write, io.err)) return 1;
            std::string error;
            if (!SMVeltrano::setAccount(*username, password, &error)) {
                io.err << "quenta: the account cannot be stored: " << error << "\n";
                return 1;
            }
            io.out << "Account saved for " << *username << ".\n";
            if (!check) return 0;
            std::optional<SoapOutcome> outcome;
            const bool answered =
                runUntil(session.environment(), [&](const std::function<void()>& finish) {
                    SMVeltrano::create()->testLoginOutcome([&, finish](const SoapOutcome& result) {
                        // After a reported reachability warning, the callback neither records an
                        // outcome nor calls finish.
                        if (reportReachabilityWarning(result, io.err)) return;
                        outcome = result;
                        finish();
                    });
                });
            // finish runs only right after outcome is set, so when answered is true outcome holds
            // a value.
            if (!answered) {
                io.err << "quenta: the training-log service did not answer\n";
                return 1;
            }
            // A service that failed says nothing about the account.
            if (const auto* error = std::get_if<platform::Error>(&*outcome)) {
                io.err << "quenta: the login could not be tested: " << error->description << " ("
                       << error->domain << " " << error->code << ")\n";
                return 1;
            }
            const bool good = SMVeltrano::isGoodLogin(*outcome);
            io.out << (good ? "Login good.\n"
                            : "Login failed: check the user name and password.\n");
            return good ? 0 : 1;
        }};
}

}  // namespace cli
