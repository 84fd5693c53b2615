/*
 * Implements `quenta say`. It queues one spoken phrase per STATISTIC=VALUE argument, then either
 * lists the queued clips or plays them on the shared sound player. Playback runs the environment's
 * run loop until the player announces it finished or kLongestPlay passes, whichever comes first.
 * Malformed statistics exit with 2 before anything plays; a session failure or a sound device that
 * never finishes exits with 1.
 */
#include "cli/say_command.h"

#include <cstdio>
#include <ostream>

#include "cli/session.h"
#include "feedback/activity_audio_feedback.h"
#include "platform/run_loop.h"
#include "recording/deep_sleep_preventer.h"
#include "voice/sound_player.h"

namespace cli {

namespace {

constexpr const char* kSayUsage =
    "usage: quenta say [STATISTIC=VALUE ...] [options]\n\n"
    "Speaks a summary through the sound device, the way Quenta speaks while recording. Without\n"
    "statistics it speaks a sample summary.\n\n"
    "Statistics:\n"
    "  distance=KM      distance in kilometres, e.g. distance=5.2\n"
    "  time=SECONDS     elapsed time, e.g. time=1503\n"
    "  pace=SECONDS     average pace per kilometre, e.g. pace=330\n"
    "  speed=KMH        average speed in km/h, e.g. speed=11.4\n"
    "  calories=KCAL    calories burned\n"
    "  climbed=METERS   height climbed\n"
    "  clock=HH:MM      a time of day\n\n"
    "Options:\n"
    "  --print          list the clips instead of playing them\n";

// The longest a phrase may take before the command gives up on the sound device.
constexpr platform::TimeInterval kLongestPlay = 120.0;

// Each statistic is spoken as the element of a recording's summary that reads it, in kilometres
// and metres.
struct Reading {
    const char* name;
    int element;
    float SMAudioStatsSnapshot::*value;
};

// Names must stay unique, since the lookup keeps the last match. Each entry points at the snapshot
// field that its element reads.
constexpr Reading kReadings[] = {
    {"distance", SMActivityAudioFeedback::kElementDistance, &SMAudioStatsSnapshot::distance},
    {"time", SMActivityAudioFeedback::kElementElapsedTime, &SMAudioStatsSnapshot::elapsedTime},
    {"pace", SMActivityAudioFeedback::kElementAveragePace, &SMAudioStatsSnapshot::averagePace},
    {"speed", SMActivityAudioFeedback::kElementAverageSpeed, &SMAudioStatsSnapshot::averageSpeed},
    {"calories", SMActivityAudioFeedback::kElementCaloriesBurned,
     &SMAudioStatsSnapshot::caloriesBurnt},
    {"climbed", SMActivityAudioFeedback::kElementClimbed, &SMAudioStatsSnapshot::climbed},
    {"clock", SMActivityAudioFeedback::kElementClockTime, &SMAudioStatsSnapshot::clocktime},
};

// A clock value must be "H:MM" within range and becomes seconds since midnight: "7:05" gives
// 25500. Trailing text makes %c match and the count 3, so "7:05pm" is rejected.
std::optional<double> parseValue(const std::string& name, const std::string& text) {
    if (name == "clock") {
        int hours = -1;
        int minutes = -1;
        char rest = 0;
        if (std::sscanf(text.c_str(), "%d:%d%c", &hours, &minutes, &rest) != 2 || hours < 0 ||
            hours > 23 || minutes < 0 || minutes > 59) {
            return std::nullopt;
        }
        return hours * 3600.0 + minutes * 60.0;
    }
    double value = 0.0;
    char rest = 0;
    // Every other value must be a non-negative number with nothing after it: "5.2" passes, while
    // "5.2km" and "-1" do not.
    if (std::sscanf(text.c_str(), "%lf%c", &value, &rest) != 1 || value < 0.0) return std::nullopt;
    return value;
}

// Queues the phrase of each statistic; false (and why on `err`) at the first it cannot read.
bool queueStatistics(const std::vector<std::string>& statistics, std::ostream& err) {
    for (const auto& statistic : statistics) {
        const auto equals = statistic.find('=');
        // Without '=' the whole argument becomes the name, and the npos check below rejects it
        // even when it names a statistic.
        const std::string name = statistic.substr(0, equals);
        const Reading* reading = nullptr;
        for (const auto& candidate : kReadings) {
            if (name == candidate.name) reading = &candidate;
        }
        if (reading == nullptr || equals == std::string::npos) {
            err << "quenta: '" << statistic << "' is not a statistic (see quenta say --help)\n";
            return false;
        }
        const auto value = parseValue(name, statistic.substr(equals + 1));
        if (!value) {
            err << "quenta: '" << statistic << "' has no value Quenta can read\n";
            return false;
        }
        // Uses a fresh snapshot for each statistic, with only the one field set that its element
        // reads.
        SMAudioStatsSnapshot snapshot;
        snapshot.*(reading->value) = static_cast<float>(*value);
        SMActivityAudioFeedback::playAudioElement(snapshot, reading->element);
    }
    return true;
}

int say(Arguments& arguments, CommandIO& io) {
    const bool printOnly = arguments.flag("--print");
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    auto statistics = arguments.positionals();
    // The sample summary used when no statistics are given goes through the same parsing as user
    // input.
    if (statistics.empty()) statistics = {"distance=5.2", "time=1503", "pace=289", "calories=412"};

    if (!queueStatistics(statistics, io.err)) return 2;
    auto player = SMSoundPlayer::getSharedSoundPlayer();
    if (printOnly) {
        // Prints the queued clips' file names without directory or extension, separated by spaces;
        // nothing is played.
        const auto queue = player->soundFilesArray();
        for (std::size_t i = 0; i < queue.size(); ++i) {
            io.out << (i == 0 ? "" : " ") << std::filesystem::path(queue[i]).stem().string();
        }
        io.out << "\n";
        return 0;
    }

    DeepSleepPreventer::setUpAudioSession(false);
    auto& environment = session.environment();
    auto& loop = static_cast<platform::SystemRunLoop&>(*environment.runLoop);
    bool finished = false;
    // The observer and the deadline both stop the loop; afterwards, finished tells which of them
    // did.
    auto done =
        environment.notifications->addObserver(kAudioFilesFinishedAfterPlay, [&](const auto&) {
            finished = true;
            loop.stop();
        });
    auto deadline = loop.scheduleTimer(kLongestPlay, false, [&](platform::Timer&) { loop.stop(); });
    player->playFile();
    // If the finished notification already arrived during playFile, the loop is not started.
    if (!finished) loop.run();
    // Cancels the deadline so it cannot fire after the command has returned.
    deadline->invalidate();
    if (!finished) {
        io.err << "quenta: the sound device did not finish playing\n";
        return 1;
    }
    return 0;
}

}  // namespace

Command sayCommand() {
    return Command{"say", "speak a summary, to try the voice and the sound device",
                   std::string(kSayUsage) + kCommonOptionsHelp, say};
}

}  // namespace cli
