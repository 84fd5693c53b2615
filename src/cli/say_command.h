#pragma once

#include "cli/command.h"

namespace cli {

// `quenta say`: speaks a summary through the sound device, to try the voice and the headphones.
Command sayCommand();

}  // namespace cli
