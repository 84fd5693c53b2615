#pragma once

#include "cli/command.h"

namespace cli {

// `quenta ui`: serves the screens to a browser and runs the application's loop until killed.
Command uiCommand();

}  // namespace cli
