#include "cli/export_command.h"

#include <ostream>

#include "cli/activity_lookup.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "service/veltrano.h"

namespace cli {

Command exportCommand() {
    return Command{
        "export", "print a stored activity as a workout document",
        std::string("usage: quenta export [--format qdx] ID\n\n"
                    "Prints the activity with this id as the XML workout document (QDX) that\n"
                    "`quenta upload` sends to the training log.\n\nOptions:\n"
                    "  --format qdx     the document format (qdx is the only one)\n") +
            kCommonOptionsHelp,
        [](Arguments& arguments, CommandIO& io) {
            Session session(arguments, io.err);
            if (!session.ok()) return 1;
            const std::string format = arguments.value("--format").value_or("qdx");
            if (!reportUnknownOptions(arguments, io.err)) return 2;
            if (format != "qdx") {
                io.err << "quenta: unknown format '" << format << "' (qdx is the only one)\n";
                return 2;
            }
            const auto activity = activityNamedBy(arguments, io.err);
            if (!activity) return 1;
            const std::string document = SMVeltrano::create()->buildQDXForActivity(activity);
            // A sample page that cannot be read must not leave a document without its samples.
            if (!storeReadsSucceeded(io.err)) return 1;
            io.out << document << "\n";
            return 0;
        }};
}

}  // namespace cli
