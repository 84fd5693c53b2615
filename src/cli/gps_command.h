#pragma once

#include "cli/command.h"

namespace cli {

// `quenta gps`: starts the chosen positioning source and prints the fixes it delivers.
Command gpsCommand();

}  // namespace cli
