// Plays a spoken summary through OpenAL Soft's wave back end and reads back what it wrote.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "clip_files.h"
#include "platform/audio_output.h"
#include "platform/run_loop.h"
#include "platform/system_environment.h"
#include "platform/test_environment.h"
#include "voice/sound_player.h"

namespace {

constexpr int kRate = 8000;

// OpenAL Soft reads its configuration once per process, so the wave back end is set up before
// the first device is opened, writing to one file per process.
struct WaveBackEnd {
    WaveBackEnd() {
        std::ofstream(directory / "alsoft.conf") << "[general]\n"
                                                 << "drivers = wave\n"
                                                 << "channels = mono\n"
                                                 << "sample-type = int16\n"
                                                 << "frequency = " << kRate << "\n"
                                                 << "period_size = 64\n"
                                                 << "dither = false\n"
                                                 << "output-limiter = false\n"
                                                 << "[wave]\n"
                                                 << "file = " << file.string() << "\n";
        ::setenv("ALSOFT_CONF", (directory / "alsoft.conf").c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveBackEnd() { std::filesystem::remove_all(directory); }

    const std::filesystem::path directory = platform::makeTemporaryDirectory("quenta-wave");
    const std::filesystem::path file = directory / "out.wav";
};

const std::filesystem::path& waveFile() {
    static const WaveBackEnd backEnd;
    return backEnd.file;
}

std::vector<short> readWave(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return samples;
}

struct Clip {
    std::string name;
    double seconds;
    int amplitude;  // tells the clips apart in the output
};

// A level run of the output: `amplitude` 0 is silence.
struct Run {
    int amplitude;
    std::size_t length;
};

std::vector<Run> levelRuns(const std::vector<short>& samples) {
    std::vector<Run> runs;
    for (short sample : samples) {
        const int amplitude = std::abs(static_cast<int>(sample));
        if (runs.empty() || runs.back().amplitude != amplitude) runs.push_back({amplitude, 0});
        ++runs.back().length;
    }
    return runs;
}

TEST(WaveOutputTest, ASummaryPlaysItsClipsInQueueOrderWithShortGaps) {
    waveFile();
    const auto data = platform::makeTemporaryDirectory();
    auto environment = platform::makeSystemEnvironment(data);
    platform::Environment::install(environment);
    const auto sounds = data / "Sounds.bundle";
    std::filesystem::create_directories(sounds);
    const std::vector<Clip> clips = {
        {"activity_completed", 0.2, 2000},
        {"distance", 0.15, 5000},
        {"5", 0.1, 8000},
        {"point", 0.12, 11000},
        {"2", 0.09, 14000},
        {"kilometers", 0.18, 17000},
        {"space", 0.08, 20000},
    };
    for (const auto& clip : clips)
        voice_test::writeClip(sounds / (clip.name + ".caf"), clip.seconds, clip.amplitude, kRate);

    ASSERT_TRUE(environment->audioOutput->open());
    auto player = SMSoundPlayer::getSharedSoundPlayer();
    player->setSoundsDirectory(sounds);
    player->sayAction(0);
    player->sayStat(voice::kDistance, 5.2, voice::kKilometers, 1);
    auto& loop = static_cast<platform::SystemRunLoop&>(*environment->runLoop);
    bool finished = false;
    auto done =
        environment->notifications->addObserver(kAudioFilesFinishedAfterPlay, [&](const auto&) {
            finished = true;
            loop.stop();
        });
    auto deadline = loop.scheduleTimer(10.0, false, [&](platform::Timer&) { loop.stop(); });
    player->playFile();
    loop.run();
    deadline->invalidate();
    environment->audioOutput->close();
    platform::Environment::install(nullptr);
    std::filesystem::remove_all(data);
    ASSERT_TRUE(finished) << "the queue did not finish within 10 s";

    // Leading and trailing silence is the device running before and after the phrase.
    auto runs = levelRuns(readWave(waveFile()));
    while (!runs.empty() && runs.front().amplitude == 0) runs.erase(runs.begin());
    while (!runs.empty() && runs.back().amplitude == 0) runs.pop_back();

    std::vector<int> heard;
    std::size_t longestGap = 0;
    std::size_t clipSamples = 0;
    for (const auto& run : runs) {
        if (run.amplitude == 0) {
            longestGap = std::max(longestGap, run.length);
            continue;
        }
        const auto& expected = clips[std::min(heard.size(), clips.size() - 1)];
        EXPECT_NEAR(static_cast<double>(run.length), expected.seconds * kRate, 8.0)
            << expected.name;
        heard.push_back(run.amplitude);
        clipSamples += run.length;
    }
    std::vector<int> queued;
    double queuedSeconds = 0.0;
    for (const auto& clip : clips) {
        queued.push_back(clip.amplitude);
        queuedSeconds += clip.seconds;
    }
    EXPECT_EQ(heard, queued) << "the clips, by their levels, in the order they were heard";
    EXPECT_NEAR(static_cast<double>(clipSamples), queuedSeconds * kRate, 8.0 * clips.size());
    const double longestGapMs = 1000.0 * static_cast<double>(longestGap) / kRate;
    EXPECT_LE(longestGapMs, 20.0);
    testing::Test::RecordProperty("longest_gap_ms", std::to_string(longestGapMs));
    std::cout << "longest gap between clips: " << longestGapMs << " ms\n";
}

}  // namespace
