/*
 * Reports a large file's import progress in tenths: 25930 of 86400 points gives step 3, printed
 * once as 30 %.
 */
#include "cli/import_progress.h"

#include <ostream>

namespace cli {

void ImportProgressLines::operator()(std::size_t done, std::size_t total) {
    if (total <= kLargeFileFixes) return;
    const std::size_t step = done * kSteps / total;
    if (step <= shownStep_) return;
    shownStep_ = step;
    *err_ << "quenta: " << file_ << ": " << step * (100 / kSteps) << " % of " << total
          << " points\n"
          << std::flush;
}

}  // namespace cli
