#pragma once

#include "cli/command.h"

namespace cli {

// `quenta export [--format qdx|gpx|tcx] UUID`: prints a stored activity as the workout
// document, GPX or TCX; `--all FOLDER` writes every finished activity into a folder and
// `--auto-export FOLDER|off` sets the automatic export.
Command exportCommand();

}  // namespace cli
