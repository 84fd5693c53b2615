#pragma once

#include "cli/command.h"

namespace cli {

// `quenta record`: a headless recording from the chosen positioning source, saved at the end of
// a replayed track or on Ctrl-C.
Command recordCommand();

}  // namespace cli
