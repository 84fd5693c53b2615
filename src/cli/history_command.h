#pragma once

#include "cli/command.h"

namespace cli {

// `quenta history`: the current profile's finished activities, newest first.
Command historyCommand();

}  // namespace cli
