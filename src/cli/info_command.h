#pragma once

#include "cli/command.h"

namespace cli {

// `quenta info`: where Quenta keeps its data and what it runs with.
Command infoCommand();

}  // namespace cli
