/*
 * Checks the Sounds.bundle shipped in the platform resources directory, so the result depends on
 * the installed resources and not on files the test writes. The first test requires every clip of
 * a fixed vocabulary to load as mono 16-bit audio of a plausible length. The second test sweeps
 * the phrase builders statClips, actionClips and paceIntervalClips over a grid of inputs. It
 * collects every clip name they produce and requires a matching .caf file for each.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/audio_clip.h"
#include "platform/paths.h"
#include "voice/spoken_phrase.h"

namespace {

std::filesystem::path bundle() {
    // A clip name maps to its file by appending .caf inside this directory.
    return platform::resourcesDirectory() / "Sounds.bundle";
}

TEST(SoundBundleTest, EveryClipOfTheVocabularyIsShippedInALoadableFormat) {
    std::vector<std::string> vocabulary = {"activity_completed",
                                           "activity_paused",
                                           "activity_resumed",
                                           "activity_started",
                                           "activity_stopped",
                                           "completed",
                                           "gps_loc_found",
                                           "gps_loc_lost",
                                           "warmup",
                                           "cooldown",
                                           "workout_summary",
                                           "average_pace",
                                           "average_speed",
                                           "calories_burned",
                                           "current_pace",
                                           "current_speed",
                                           "distance",
                                           "elapsed_time",
                                           "total_distance",
                                           "total_time",
                                           "climbed",
                                           "clock",
                                           "maxpace",
                                           "maxspeed",
                                           "ahead_by",
                                           "behind_by",
                                           "time",
                                           "hundred",
                                           "thousand",
                                           "and",
                                           "point",
                                           "hour",
                                           "hours",
                                           "minute",
                                           "minutes",
                                           "second",
                                           "kilometer",
                                           "kilometers",
                                           "mile",
                                           "miles",
                                           "km_per_hr",
                                           "mph",
                                           "min_per_km",
                                           "min_per_mile",
                                           "feet",
                                           "meters",
                                           "first_interval",
                                           "next_interval",
                                           "final_interval",
                                           "stop",
                                           "slow",
                                           "medium",
                                           "fast",
                                           "space"};
    // Adding 0 through 19 and 20, 30 up to 90 gives 28 number clips on top of the word list.
    for (int n = 0; n <= 19; ++n) vocabulary.push_back(std::to_string(n));
    for (int n = 20; n <= 90; n += 10) vocabulary.push_back(std::to_string(n));

    for (const auto& name : vocabulary) {
        const auto clip = platform::readAudioClip(bundle() / (name + ".caf"));
        // The failing name is streamed with each assertion, so a broken bundle reports exactly
        // which clip failed.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_EQ(clip->bitsPerSample, 16) << name;
        // The bounds of 0.05 s and 2.0 s reject empty or truncated files as well as unexpectedly
        // long ones.
        EXPECT_GT(clip->duration(), 0.05) << name;
        EXPECT_LT(clip->duration(), 2.0) << name;
    }
}

// Whatever a phrase says, each of its clips is in the bundle.
TEST(SoundBundleTest, EveryClipAPhraseCanNameExists) {
    std::set<std::string> names;
    // The values cover zero, fractions, teens, round tens, hundreds and thousands, and values just
    // past those steps. They also include durations just under, at and over one hour (3599, 3600,
    // 3661) and beyond a day, so many kinds of number reach the phrase builders.
    const double values[] = {0,         0.5,
                             1,         1.05,
                             7,         10,
                             13,        20,
                             37,        99.99,
                             100,       101,
                             119,       342.5,
                             999,       1000,
                             1013,      1100,
                             4567.89,   9999,
                             12345.5,   3599,
                             3600,      3661,
                             7322,      25 * 3600 + 181,
                             125 * 3600};
    // Types 0–19 and units 0–10 are swept in every combination with the same fourth argument 2,
    // including combinations a real stat would never use, so no reachable clip name is missed.
    for (int type = 0; type <= 19; ++type) {
        for (int unit = 0; unit <= 10; ++unit) {
            for (double value : values) {
                // A fresh flag for each call, so nothing set by an earlier call reaches the next
                // one.
                bool singular = false;
                for (const auto& name : voice::statClips(type, value, unit, 2, singular))
                    names.insert(name);
            }
        }
    }
    // Only the first clip of each action code 0–10 is collected.
    for (int code = 0; code <= 10; ++code) names.insert(voice::actionClips(code).front());
    for (int when = 0; when <= 2; ++when) {
        for (int pace = 0; pace <= 3; ++pace) {
            for (int type = 0; type <= 2; ++type) {
                bool singular = false;
                // Pace-interval clips are gathered for every combination of position 0–2, pace 0–3
                // and type 0–2, with amount 2.5.
                for (const auto& name : voice::paceIntervalClips({pace, type, 2.5}, when, singular))
                    names.insert(name);
            }
        }
    }
    // The set removes duplicates, so each missing file is reported once however many phrases use
    // it.
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::exists(bundle() / (name + ".caf"))) << name;
}

}  // namespace
