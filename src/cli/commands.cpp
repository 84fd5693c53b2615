/*
 * Dispatches the command line. Help and version are recognised only as the first word. Otherwise
 * the first word selects a command from the table; that command's Arguments get the remaining
 * words, and its run function gives the exit status. The static table is built once, on the first
 * call to commands().
 */
#include <iostream>

#include "cli/command.h"
#include "cli/account_command.h"
#include "cli/bests_command.h"
#include "cli/export_command.h"
#include "cli/gps_command.h"
#include "cli/history_command.h"
#include "cli/import_command.h"
#include "cli/info_command.h"
#include "cli/record_command.h"
#include "cli/report_command.h"
#include "cli/salvage_command.h"
#include "cli/say_command.h"
#include "cli/tiles_command.h"
#include "cli/ui_command.h"
#include "cli/upload_command.h"

namespace cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        infoCommand(),
        sayCommand(),
        gpsCommand(),
        recordCommand(),
        historyCommand(),
        reportCommand(),
        bestsCommand(),
        uiCommand(),
        exportCommand(),
        importCommand(),
        accountCommand(),
        uploadCommand(),
        salvageCommand(),
        tilesCommand(),
    };
    return all;
}

namespace {

void printHelp(std::ostream& out) {
    out << "Quenta — a personal GPS fitness tracker.\n\n"
           "usage: quenta [COMMAND] [options]\n\n"
           "Commands:\n";
    for (const auto& command : commands()) {
        // Names are padded to twelve columns: "bests" gets seven spaces, and a name of eleven or
        // more characters gets one.
        out << "  " << command.name << std::string(12 - std::min<std::size_t>(11, command.name.size()), ' ')
            << command.summary << "\n";
    }
    out << "\n`quenta COMMAND --help` tells more about a command.\n";
}

}  // namespace

int runQuenta(const std::vector<std::string>& words, CommandIO io) {
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
        printHelp(io.out);
        return 0;
    }
    if (!words.empty() && words[0] == "--version") {
        io.out << "quenta " << QUENTA_VERSION << "\n";
        return 0;
    }
    // Without a command Quenta starts the application: its screens served to a browser.
    const bool named = !words.empty() && words[0].rfind("--", 0) != 0;
    const std::string name = named ? words[0] : "ui";
    for (const auto& command : commands()) {
        if (command.name != name) continue;
        Arguments arguments(std::vector<std::string>(words.begin() + (named ? 1 : 0), words.end()));
        // --help anywhere after the name takes precedence over the command's other options.
        if (arguments.flag("--help")) {
            io.out << command.usage;
            return 0;
        }
        return command.run(arguments, io);
    }
    // An unknown name exits with 2, the usage-error status, and the help goes to err.
    io.err << "quenta: unknown command '" << name << "'\n\n";
    printHelp(io.err);
    return 2;
}

}  // namespace cli

namespace cli {

bool reportUnknownOptions(const Arguments& arguments, std::ostream& err) {
    for (const auto& option : arguments.unknownOptions()) err << "quenta: unknown option " << option << "\n";
    if (arguments.missingValue()) err << "quenta: " << *arguments.missingValue() << " needs a value\n";
    // A missing option value fails the check just as any unread option does.
    return arguments.unknownOptions().empty() && !arguments.missingValue();
}

}  // namespace cli
