// Plays a spoken summary through OpenAL Soft's wave back end and reads back what it wrote.
#include <gtest/gtest.h>

#include <iostream>

#include "voice/sound_player.h"
#include "wave_capture.h"

namespace {

// A clip that never ended, or an end noticed only by some slow fallback, would leave a gap far
// above this; the typical gap is a measured figure (bench/phrase_gap_bench), not asserted here.
constexpr double kStallMs = 500.0;

TEST(WaveOutputTest, ASummaryPlaysItsClipsInQueueOrderBackToBack) {
    const std::vector<voice_test::WaveClip> clips = {
        {"activity_completed", 0.2, 2000},
        {"distance", 0.15, 5000},
        {"5", 0.1, 8000},
        {"point", 0.12, 11000},
        {"2", 0.09, 14000},
        {"kilometers", 0.18, 17000},
        {"space", 0.08, 20000},
    };
    const auto playback = voice_test::playThroughWaveBackEnd(clips, [](SMSoundPlayer& player) {
        player.sayAction(0);
        player.sayStat(voice::kDistance, 5.2, voice::kKilometers, 1);
    });
    ASSERT_TRUE(playback.finished) << "the queue did not run to its end";

    ASSERT_EQ(playback.heard.size(), clips.size()) << "each clip heard once, whole";
    std::size_t heardSamples = 0;
    double queuedSeconds = 0.0;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(playback.heard[i].first, clips[i].amplitude) << "clip " << i << " out of order";
        EXPECT_NEAR(static_cast<double>(playback.heard[i].second),
                    clips[i].seconds * playback.sampleRate, 8.0)
            << clips[i].name;
        heardSamples += playback.heard[i].second;
        queuedSeconds += clips[i].seconds;
    }
    EXPECT_NEAR(static_cast<double>(heardSamples), queuedSeconds * playback.sampleRate,
                8.0 * clips.size());
    EXPECT_LE(playback.longestGapMs(), kStallMs);
    testing::Test::RecordProperty("longest_gap_ms", std::to_string(playback.longestGapMs()));
    std::cout << "longest gap between clips: " << playback.longestGapMs() << " ms\n";
}

}  // namespace
