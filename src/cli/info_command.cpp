/*
 * Prints the version, the directories and files Quenta uses, the positioning source, and the state
 * of the activity store. The store is opened only when its file already exists. The coordinator's
 * writeProblem then decides between ready and a labelled failure; a failure returns status 1 with
 * the problem and advice on standard error.
 */
#include "cli/info_command.h"

#include <ostream>

#include "cli/session.h"
#include "cli/store_check.h"
#include "data/core_data_context.h"
#include "platform/paths.h"

namespace cli {

Command infoCommand() {
    return Command{
        "info",
        "show where Quenta keeps its data and what it runs with",
        std::string("usage: quenta info [options]\n\nOptions:\n") + kCommonOptionsHelp,
        [](Arguments& arguments, CommandIO& io) {
            Session session(arguments, io.err);
            if (!session.ok()) return 1;
            if (!reportUnknownOptions(arguments, io.err)) return 2;
            const auto& environment = session.environment();
            io.out << "Quenta " << QUENTA_VERSION << "\n"
                   << "data directory: " << environment.dataDirectory.string() << "\n"
                   << "settings file:  " << environment.defaults->file().string() << "\n"
                   << "resources:      " << platform::resourcesDirectory().string() << "\n"
                   << "positioning:    " << environment.locationService->description() << "\n";
            // Only an existing store is opened here: asking must not create one.
            const auto store = environment.dataDirectory / SMCoreDataContext::kStoreFileName;
            io.out << "activity store: " << store.string();
            // A missing store is not an error: the command ends with status 0.
            if (!std::filesystem::exists(store)) {
                io.out << " (not created yet)\n";
                return 0;
            }
            // Opening the store runs SQLite's quick check over the whole file.
            const auto coordinator = SMCoreDataContext::persistentStoreCoordinator();
            // An empty problem text means the store can be written.
            const std::string problem = coordinator->writeProblem();
            if (problem.empty()) {
                io.out << " (ready; quick check: ok)\n";
                return 0;
            }
            // Damaged takes precedence over open: an open store with a problem is shown as
            // read-only, a closed one as unusable.
            io.out << (coordinator->isDamaged() ? " (damaged)\n"
                       : coordinator->isOpen()  ? " (read-only)\n"
                                                : " (unusable)\n");
            io.err << problem << "\n" << storeAdvice() << "\n";
            return 1;
        }};
}

}  // namespace cli
