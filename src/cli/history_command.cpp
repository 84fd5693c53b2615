/*
 * Lists the current profile's finished activities, optionally filtered by start time and capped in
 * number, as aligned text or a JSON array. history parses and checks --limit and --since and
 * checks that the store is readable. It then walks the profile's activities newest first, building
 * one JSON object per kept activity. The text output is formatted from those same objects, so both
 * outputs carry the same fields. A failed store read after the walk ends the command with status 1
 * before anything is printed.
 */
#include "cli/history_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/activity_type_text.h"
#include "cli/session.h"
#include "cli/store_check.h"
#include "data/activity_dao.h"
#include "data/profile_dao.h"
#include "platform/date_format.h"
#include "platform/iso8601.h"

namespace cli {

namespace {

// Only activities whose state equals this value are listed.
constexpr std::int64_t kFinished = 4;
// Upper bound accepted for --limit.
constexpr std::int64_t kMostListed = 1'000'000'000;

// A day ("2026-03-01", from its midnight on the device's clock) or an ISO 8601 time.
std::optional<platform::Date> sinceDate(const std::string& text) {
    // A text that parseDay accepts is parsed again with a midnight time appended; otherwise ISO
    // 8601 parsing decides, and a text matching neither gives nothing.
    if (platform::date_format::parseDay(text))
        return platform::date_format::parse(text + " 00:00:00", "yyyy-MM-dd HH:mm:ss");
    return platform::parseIso8601(text);
}

int history(Arguments& arguments, CommandIO& io) {
    const bool json = arguments.flag("--json");
    const auto limitText = arguments.value("--limit");
    const auto sinceText = arguments.value("--since");
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    // wholeNumberIn gives nothing for a text that is not a whole number from 1 to kMostListed,
    // which the next check turns into status 2.
    const auto limit = limitText ? wholeNumberIn(*limitText, 1, kMostListed) : std::nullopt;
    if (limitText && !limit) {
        io.err << "quenta: --limit takes a whole number of activities from 1 on\n";
        return 2;
    }
    const auto since = sinceText ? sinceDate(*sinceText) : std::nullopt;
    if (sinceText && !since) {
        io.err << "quenta: --since takes a day (2026-03-01) or an ISO 8601 time\n";
        return 2;
    }
    if (!storeUsable(StoreUse::Read, io.err)) return 1;
    nlohmann::json list = nlohmann::json::array();
    // Without a current profile the list stays empty and the command still succeeds.
    if (auto profile = SMProfileDAO().getCurrentProfileWithError()) {
        // Newest created first, which for recordings is newest started.
        for (const auto& activity : SMActivityDAO().getActivitiesListWithProfile(profile, false)) {
            if (activity->state() != kFinished) continue;
            const auto start = activity->startTime();
            // With --since, an activity without a start time is dropped as well.
            if (since && (!start || *start < *since)) continue;
            // Checked after the filters and before the push, so the limit counts only listed
            // activities: with --limit 3 the loop stops at the first match after three are in.
            if (limit && static_cast<std::int64_t>(list.size()) == *limit) break;
            list.push_back({{"uuid", activity->uuid()},
                            {"label", activity->label().value_or("")},
                            {"startTime", start ? platform::formatIso8601(*start) : ""},
                            {"activityType", activityTypeText(activity->activityType())},
                            {"kmDistance", activity->kmDistance()},
                            {"duration", activity->duration()}});
        }
    }
    // Checked before printing, so a failed read prints nothing and returns 1.
    if (!storeReadsSucceeded(io.err)) return 1;
    if (json) {
        io.out << list.dump(2) << "\n";
        return 0;
    }
    if (list.empty()) io.out << "no finished activities\n";
    for (const auto& entry : list) {
        // snprintf cuts lines over 399 characters, so a very long label can be truncated.
        char line[400];
        std::snprintf(
            line, sizeof line, "%s  %-20s  %-10s  %8.2f km  %7.0f s  %s\n",
            entry["uuid"].get<std::string>().c_str(), entry["startTime"].get<std::string>().c_str(),
            entry["activityType"].get<std::string>().c_str(), entry["kmDistance"].get<double>(),
            entry["duration"].get<double>(), entry["label"].get<std::string>().c_str());
        io.out << line;
    }
    return 0;
}

}  // namespace

Command historyCommand() {
    return Command{
        "history", "list the finished activities of the current profile",
        std::string("usage: quenta history [--limit N] [--since DATE] [--json] [options]\n\n"
                    "Lists the current profile's finished activities, newest first:\n"
                    "uuid, start time, activity type, distance in kilometres,\n"
                    "duration in seconds and label. --json prints them as a JSON\n"
                    "array of objects (uuid, label, startTime, activityType,\n"
                    "kmDistance, duration).\n\n"
                    "Options:\n"
                    "  --limit N        list at most the N newest\n"
                    "  --since DATE     only those started on or after DATE: a day\n"
                    "                   (2026-03-01, from midnight) or an ISO 8601 time\n"
                    "  --json           print JSON\n") +
            kCommonOptionsHelp,
        history};
}

}  // namespace cli
