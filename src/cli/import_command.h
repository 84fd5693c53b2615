#pragma once

#include "cli/command.h"

namespace cli {

// `quenta import FILE... [--type NAME]`: GPX and TCX tracks become finished activities.
Command importCommand();

}  // namespace cli
