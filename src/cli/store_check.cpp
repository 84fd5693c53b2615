/*
 * Checks the installed persistent store for a command and, when it cannot serve, prints the
 * store's problem followed by advice that fits its state. An empty problem text means the store is
 * usable.
 */
#include "cli/store_check.h"

#include <ostream>

#include "data/core_data_context.h"

namespace cli {

namespace {

constexpr const char* kDamagedAdvice =
    "Nothing is written to the damaged file. `quenta salvage` copies what can still be read "
    "into a new store, which takes its place; the damaged file is kept beside it.";
constexpr const char* kUnusableAdvice =
    "The file is left as it is; move it aside to start a new store.";

bool report(const std::string& problem, std::ostream& err) {
    if (problem.empty()) return true;
    err << "quenta: " << problem << "\n" << storeAdvice() << "\n";
    return false;
}

}  // namespace

const char* storeAdvice() {
    const auto store = SMCoreDataContext::persistentStoreCoordinator();
    // Damage is checked first, so a store that is both damaged and read-only gets the salvage
    // advice.
    if (store->isDamaged()) return kDamagedAdvice;
    if (store->isOpen() && store->isReadOnly())
        return "Give your user the right to write the file, or move Quenta's data elsewhere.";
    return kUnusableAdvice;
}

bool storeUsable(StoreUse use, std::ostream& err) {
    const auto store = SMCoreDataContext::persistentStoreCoordinator();
    return report(use == StoreUse::Write ? store->writeProblem() : store->readProblem(), err);
}

// Asks for the read problem again after the command's reads, so a failure during them shows up
// here.
bool storeReadsSucceeded(std::ostream& err) {
    return report(SMCoreDataContext::persistentStoreCoordinator()->readProblem(), err);
}

}  // namespace cli
