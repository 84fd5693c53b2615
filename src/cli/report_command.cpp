/*
 * Implements `quenta report`. It reads its flags, opens the session, rejects unknown or
 * conflicting options, checks that the store can be read and resolves --type against the current
 * profile. It then runs SMReport, whose entries (one per activity type, each with a value per
 * period) are filtered by the type's label. The result is printed either as JSON or as a padded
 * text table with one column per period. Exit code 2 means wrong options; 1 means a session or
 * store failure.
 */
#include "cli/report_command.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/profile_choice.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "data/profile_dao.h"
#include "history/report.h"

namespace cli {

namespace {

// Widths of the series name column and of each period column; longer text is printed whole and
// shifts the rest of its row.
constexpr std::size_t kLabelColumn = 24;
constexpr std::size_t kValueColumn = 9;

// All flags are read before reportUnknownOptions runs, so they count as known options.
int report(Arguments& arguments, CommandIO& io) {
    const bool weekly = arguments.flag("--weekly");
    const bool monthly = arguments.flag("--monthly");
    const bool energy = arguments.flag("--energy");
    const bool json = arguments.flag("--json");
    const auto typeText = arguments.value("--type");
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    if (weekly && monthly) {
        io.err << "quenta: choose one of --weekly and --monthly\n";
        return 2;
    }
    if (!storeUsable(StoreUse::Read, io.err)) return 1;
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    std::string typeLabel;
    if (typeText) {
        // Without a profile no type can be chosen, and that case gets its own message. A name that
        // chooseActivityType rejects returns 2 without any further text from this function.
        const auto type = profile ? chooseActivityType(profile, typeText, io.err) : nullptr;
        if (!type) {
            if (!profile) io.err << "quenta: there is no profile, so no activity type\n";
            return 2;
        }
        typeLabel = type->label().value_or("");
    }

    SMReport report;
    // Distance is the default measure and monthly the default period; --weekly alone switches to
    // weeks.
    report.setReportType(energy ? SMReport::kEnergy : SMReport::kDistance);
    report.setReportDuraton(weekly ? SMReport::kWeekly : SMReport::kMonthly);
    report.runReport();
    // runReport reads the store, so read failures are checked after it ran and before anything is
    // printed.
    if (!storeReadsSucceeded(io.err)) return 1;

    nlohmann::json series = nlohmann::json::array();
    for (const auto& entry : report.result()) {
        // Compares the chosen type's label with each entry's label; without --type every entry is
        // kept.
        if (typeText && entry.label != typeLabel) continue;
        nlohmann::json values = nlohmann::json::array();
        for (const auto& result : entry.results) values.push_back(report.value(result));
        series.push_back({{"name", SMReport::seriesName(entry.label)}, {"values", values}});
    }
    const auto labels = report.categories();
    if (json) {
        io.out << nlohmann::json{{"report", energy ? "energy" : "distance"},
                                 {"period", weekly ? "weekly" : "monthly"},
                                 {"unit", report.yAxisUnit()},
                                 {"labels", labels},
                                 {"series", series}}
                      .dump(2)
               << "\n";
        return 0;
    }
    io.out << (energy ? "Energy" : "Distance") << ", " << (weekly ? "weekly" : "monthly") << " ("
           << report.yAxisUnit() << ")\n";
    // Without period labels there is nothing to tabulate, so only the header line and a note are
    // printed.
    if (labels.empty()) {
        io.out << "no distance in the last " << (weekly ? "12 weeks" : "6 months") << "\n";
        return 0;
    }
    const auto padded = [](const std::string& text, std::size_t width) {
        // Pads to the width without unsigned underflow: "Run" at width 9 gets 6 spaces, while a
        // 12-character label gets none because width - min(width, size) is 0.
        return text + std::string(width - std::min(width, text.size()), ' ');
    };
    io.out << padded("", kLabelColumn);
    for (const auto& label : labels) io.out << "  " << padded(label, kValueColumn);
    io.out << "\n";
    for (const auto& entry : report.result()) {
        if (typeText && entry.label != typeLabel) continue;
        io.out << padded(SMReport::seriesName(entry.label), kLabelColumn);
        for (const auto& period : entry.results)
            io.out << "  " << padded(report.valueText(period), kValueColumn);
        io.out << "\n";
    }
    return 0;
}

}  // namespace

Command reportCommand() {
    return Command{
        "report", "sum the recent activities per week or month and activity type",
        std::string("usage: quenta report [--weekly|--monthly] [--energy] [--type NAME]\n"
                    "                     [--json] [options]\n\n"
                    "Prints the summary report the reports screen draws: per activity\n"
                    "type, the distance (in the profile's unit) or, with --energy, the\n"
                    "kilocalories of each of the last 6 months (the default) or the\n"
                    "last 12 weeks, from the first period with any distance on.\n\n"
                    "Options:\n"
                    "  --weekly         the last 12 weeks, each from its Sunday\n"
                    "  --monthly        the last 6 months (the default)\n"
                    "  --energy         kilocalories instead of distance\n"
                    "  --type NAME      only this activity type\n"
                    "  --json           print JSON: report, period, unit, labels and\n"
                    "                   series (name and values)\n") +
            kCommonOptionsHelp,
        report};
}

}  // namespace cli
