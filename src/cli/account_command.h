#pragma once

#include "cli/command.h"

namespace cli {

// `quenta account --username NAME [--check]`: stores the training-log account of the current
// profile; the password is read from standard input and stored encrypted.
Command accountCommand();

}  // namespace cli
