#pragma once

#include "cli/command.h"

namespace cli {

// `quenta salvage`: a new activity store with what can still be read from a damaged one.
Command salvageCommand();

}  // namespace cli
