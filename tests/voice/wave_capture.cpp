/*
 * Plays a queued phrase through OpenAL Soft's wave back end and turns the file it writes back into
 * runs of equal amplitude. A function-static WaveBackEnd writes a configuration that sends mono
 * 16-bit output at the clips' rate to a temporary wave file, and points the library at it through
 * environment variables, once per process. playThroughWaveBackEnd installs a temporary system
 * environment, writes the clips, lets the caller queue a phrase, and runs the run loop until the
 * player's finished notification or a timeout. It then tears everything down and reads the file,
 * where zero-amplitude runs between clips become gaps and non-zero runs become the clips heard.
 */
#include "wave_capture.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "clip_files.h"
#include "platform/audio_output.h"
#include "platform/run_loop.h"
#include "platform/system_environment.h"
#include "platform/test_environment.h"
#include "voice/sound_player.h"

namespace voice_test {

namespace {

// Device and clips share one rate, so samples reach the file unresampled.
constexpr int kRate = 8000;
// Longer than any phrase of a check: a queue that stalls ends the run here.
constexpr double kLongestRun = 10.0;

// Owns the temporary folder holding the configuration and the output file. `directory` is declared
// before `file`, so it is created first and the file path can be built from it; both exist before
// the constructor body writes the configuration.
struct WaveBackEnd {
    // Both variables are set with overwrite enabled, so they replace any values already in the
    // environment; they only take effect if OpenAL has not read its configuration yet.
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
    // Runs at process exit, since the only instance is a function-local static.
    ~WaveBackEnd() { std::filesystem::remove_all(directory); }

    const std::filesystem::path directory = platform::makeTemporaryDirectory("quenta-wave");
    const std::filesystem::path file = directory / "out.wav";
};

// Builds the back end on the first call, and later calls reuse it, so every playback in the
// process writes the same file.
const std::filesystem::path& waveFile() {
    static const WaveBackEnd backEnd;
    return backEnd.file;
}

// Returns an empty vector when the file cannot be opened, which yields no heard clips and no gaps.
// Samples come interleaved, frames times channels, which in the mono setup is one sample per
// frame.
std::vector<short> readWave(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return samples;
}

}  // namespace

// Converts the longest gap from samples to milliseconds: 400 samples at 8000 Hz gives 50 ms. No
// gaps, or a rate left at 0, gives 0.
double WavePlayback::longestGapMs() const {
    const std::size_t longest = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    return sampleRate > 0 ? 1000.0 * static_cast<double>(longest) / sampleRate : 0.0;
}

WavePlayback playThroughWaveBackEnd(const std::vector<WaveClip>& clips,
                                    const std::function<void(SMSoundPlayer&)>& queue) {
    WavePlayback playback;
    playback.sampleRate = kRate;
    // Called only for its side effect, so the configuration is in place before the audio output
    // opens below.
    waveFile();
    const auto data = platform::makeTemporaryDirectory();
    auto environment = platform::makeSystemEnvironment(data);
    // Installed globally so the shared player and its notifications use this environment; it is
    // uninstalled again at the end, whether or not the device opened.
    platform::Environment::install(environment);
    const auto sounds = data / "Sounds.bundle";
    std::filesystem::create_directories(sounds);
    for (const auto& clip : clips) {
        writeClip(sounds / (clip.name + ".caf"), clip.seconds, clip.amplitude, kRate);
    }

    // If the device does not open, nothing is queued or played and `finished` stays false.
    if (environment->audioOutput->open()) {
        auto player = SMSoundPlayer::getSharedSoundPlayer();
        player->setSoundsDirectory(sounds);
        queue(*player);
        auto& loop = static_cast<platform::SystemRunLoop&>(*environment->runLoop);
        // The observer and the deadline timer both stop the loop. Their captures refer to locals
        // that outlive the loop run.
        auto done =
            environment->notifications->addObserver(kAudioFilesFinishedAfterPlay, [&](const auto&) {
                playback.finished = true;
                loop.stop();
            });
        auto deadline =
            loop.scheduleTimer(kLongestRun, false, [&](platform::Timer&) { loop.stop(); });
        // The finished notification may already have fired during playFile, so the loop runs only
        // if the end has not been seen yet.
        player->playFile();
        if (!playback.finished) loop.run();
        // Invalidated so the timer cannot fire during a later run of the shared loop.
        deadline->invalidate();
        environment->audioOutput->close();
    }
    platform::Environment::install(nullptr);
    std::filesystem::remove_all(data);

    // Runs of one level; the silence before the first and after the last clip is the device
    // running on its own.
    std::vector<std::pair<int, std::size_t>> runs;
    // Taking the absolute sample puts both halves of a square wave into one run: samples 5000,
    // -5000, 5000 make a single run of amplitude 5000 and length 3.
    for (short sample : readWave(waveFile())) {
        const int amplitude = std::abs(static_cast<int>(sample));
        if (runs.empty() || runs.back().first != amplitude) runs.emplace_back(amplitude, 0);
        ++runs.back().second;
    }
    while (!runs.empty() && runs.front().first == 0) runs.erase(runs.begin());
    while (!runs.empty() && runs.back().first == 0) runs.pop_back();
    // After the edges are trimmed, every zero run lies between two clips and counts as a gap.
    for (const auto& run : runs) {
        if (run.first == 0) {
            playback.gaps.push_back(run.second);
        } else {
            playback.heard.push_back(run);
        }
    }
    return playback;
}

}  // namespace voice_test
