#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace cli {

struct CommandIO {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string name;
    std::string summary;
    std::string usage;  // the text of `quenta NAME --help`
    std::function<int(Arguments&, CommandIO&)> run;
};

// Every sub-command, in the order `quenta --help` lists them.
const std::vector<Command>& commands();

// Runs Quenta with the words after the program name; returns the exit status.
int runQuenta(const std::vector<std::string>& words, CommandIO io);

}  // namespace cli

namespace cli {

// Tells the user about options the command did not read; returns false when there were any.
bool reportUnknownOptions(const Arguments& arguments, std::ostream& err);

}  // namespace cli
