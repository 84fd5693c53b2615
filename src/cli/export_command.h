#pragma once

#include "cli/command.h"

namespace cli {

// `quenta export [--format qdx] UUID`: prints the workout document of a stored activity.
Command exportCommand();

}  // namespace cli
