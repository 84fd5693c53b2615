/*
 * Writes a synthetic square-wave sound clip with libsndfile, so tests get small, loadable files of
 * a chosen length and loudness.
 */
#include "clip_files.h"

#include <sndfile.h>

#include <stdexcept>
#include <vector>

namespace voice_test {

void writeClip(const std::filesystem::path& path, double seconds, int amplitude, int sampleRate) {
    // The sample count is truncated: 0.2 s at 8000 Hz gives 1600 samples, and 0 s gives a file
    // with no samples.
    std::vector<short> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The sign flips every 8 samples: samples 0–7 are +amplitude and samples 8–15 are
        // −amplitude.
        samples[i] = static_cast<short>((i / 8) % 2 == 0 ? amplitude : -amplitude);
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

}  // namespace voice_test
