/*
 * Resolves one positional uuid to a stored activity, reporting each failure on err. The read check
 * after the lookup keeps a failed store read from being reported as an unknown id.
 */
#include "cli/activity_lookup.h"

#include <ostream>

#include "cli/store_check.h"
#include "data/activity_dao.h"

namespace cli {

std::shared_ptr<SMActivity> activityNamedBy(const Arguments& arguments, std::ostream& err) {
    const auto words = arguments.positionals();
    if (words.size() != 1) {
        err << "quenta: name one activity by its id (see `quenta history`)\n";
        return nullptr;
    }
    if (!storeUsable(StoreUse::Read, err)) return nullptr;
    auto activity = SMActivityDAO().findActivityByUuid(words[0]);
    if (!storeReadsSucceeded(err)) return nullptr;
    if (!activity) err << "quenta: no activity has the id " << words[0] << "\n";
    return activity;
}

}  // namespace cli
