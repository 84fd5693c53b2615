/*
 * Implements `quenta bests`. It collects the activity types to list, fetches each type's top
 * distance times, and builds one JSON list from which both the JSON and the text output are
 * produced. Store reads are checked once, after all fetching and before anything is printed, so a
 * failed read prints no partial table.
 */
#include "cli/bests_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/activity_type_text.h"
#include "cli/profile_choice.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "data/unit.h"
#include "history/personal_bests.h"

namespace cli {

namespace {

int bests(Arguments& arguments, CommandIO& io) {
    const bool json = arguments.flag("--json");
    const auto typeText = arguments.value("--type");
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    if (!storeUsable(StoreUse::Read, io.err)) return 1;
    const auto profile = SMProfileDAO().getCurrentProfileWithError();
    std::vector<std::shared_ptr<SMActivityType>> types;
    if (typeText) {
        // Without a profile no type lookup is attempted; only that case is reported here.
        auto type = profile ? chooseActivityType(profile, typeText, io.err) : nullptr;
        if (!type) {
            if (!profile) io.err << "quenta: there is no profile, so no activity type\n";
            return 2;
        }
        types.push_back(type);
    } else if (profile) {
        // Without --type, every type of the profile not marked deleted is listed. With no profile
        // the list stays empty, which prints "[]" as JSON or nothing as text.
        for (const auto& type : SMActivityDAO().getActivityTypesListWithProfile(profile))
            if (!type->deleted()) types.push_back(type);
    }

    // A distance unit of 1 selects kilometres; any other value is shown as miles.
    const std::string unit = SMUnit::getCurrentDistanceUnit() == 1 ? "km" : "mi";
    nlohmann::json list = nlohmann::json::array();
    for (const auto& type : types) {
        nlohmann::json times = nlohmann::json::array();
        for (const auto& best :
             SMPersonalBests().getTopDistanceTimesForCurrentProfileAndActivityType(type)) {
            // duration stays in seconds for JSON, while time is the formatted text the table
            // prints.
            times.push_back({{"distance", best.distance},
                             {"duration", best.duration},
                             {"time", SMUnit::formatNSTimeIntervalAsNSString(best.duration)},
                             {"activity", best.activity->uuid()},
                             {"label", best.activity->label().value_or("")}});
        }
        list.push_back(
            {{"activityType", activityTypeText(type)}, {"unit", unit}, {"bests", times}});
    }
    if (!storeReadsSucceeded(io.err)) return 1;
    if (json) {
        io.out << list.dump(2) << "\n";
        return 0;
    }
    for (const auto& entry : list) {
        io.out << entry["activityType"].get<std::string>() << "\n";
        // A type with no splits still gets its heading line.
        if (entry["bests"].empty()) io.out << "  no times yet\n";
        for (const auto& best : entry["bests"]) {
            char line[512];
            // The buffer holds 512 bytes, so a longer line, such as one with a long label, is cut
            // off. "%6.2f" pads the distance, so 5 prints as "  5.00".
            std::snprintf(line, sizeof line, "  %6.2f %s  %9s  %s  %s\n",
                          best["distance"].get<double>(), unit.c_str(),
                          best["time"].get<std::string>().c_str(),
                          best["activity"].get<std::string>().c_str(),
                          best["label"].get<std::string>().c_str());
            io.out << line;
        }
    }
    return 0;
}

}  // namespace

Command bestsCommand() {
    return Command{
        "bests", "list the fastest times over whole kilometres or miles",
        std::string("usage: quenta bests [--type NAME] [--json] [options]\n\n"
                    "Lists, per activity type, the fastest time to cover 1, 2, 3, ...\n"
                    "whole units of the profile's distance unit, from the splits taken\n"
                    "while recording, and the activity that holds each.\n\n"
                    "Options:\n"
                    "  --type NAME      only this activity type\n"
                    "  --json           print JSON: per type its name, the unit and the\n"
                    "                   bests (distance, duration in seconds, time,\n"
                    "                   activity uuid, label)\n") +
            kCommonOptionsHelp,
        bests};
}

}  // namespace cli
