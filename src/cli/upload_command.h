#pragma once

#include "cli/command.h"

namespace cli {

// `quenta upload UUID`: sends a stored activity to the training log and reports the outcome and
// the workout link.
Command uploadCommand();

}  // namespace cli
