#include "cli/info_command.h"

#include <ostream>

#include "cli/session.h"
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
            return 0;
        }};
}

}  // namespace cli
