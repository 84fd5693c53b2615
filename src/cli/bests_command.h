#pragma once

#include "cli/command.h"

namespace cli {

// `quenta bests`: the personal bests the personal-bests screens list, as text or JSON.
Command bestsCommand();

}  // namespace cli
