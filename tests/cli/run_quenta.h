#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"

namespace cli_test {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs `quenta` with `words` in this process, `input` on its standard input.
inline Outcome runQuenta(const std::vector<std::string>& words, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runQuenta(words, {in, out, err});
    return {status, out.str(), err.str()};
}

}  // namespace cli_test
