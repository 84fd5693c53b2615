#pragma once

#include "cli/command.h"

namespace cli {

// `quenta report`: the summary report the reports screen draws, as a table or JSON.
Command reportCommand();

}  // namespace cli
