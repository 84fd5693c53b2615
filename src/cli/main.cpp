/*
 * Hands the arguments after the program name, and the standard streams, to runQuenta.
 */
#include <iostream>

#include "cli/command.h"

int main(int argc, char** argv) {
    return cli::runQuenta(std::vector<std::string>(argv + 1, argv + argc), {std::cin, std::cout, std::cerr});
}
