// Turns a synthesised WAV file into a phrase clip: mono, 16-bit little-endian linear PCM in a
// CAF container, with the silence at both ends cut so that clips join without long pauses.
//
// usage: wav_to_caf IN.wav OUT.caf
//        wav_to_caf --silence SECONDS RATE OUT.caf
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Samples below this level (of 32767) count as silence when trimming.
constexpr int kSilenceLevel = 300;
// Kept before the first and after the last loud sample, so that onsets are not clipped.
constexpr double kMarginSeconds = 0.01;

bool writeClip(const char* path, int sampleRate, const std::vector<short>& samples) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
    SNDFILE* out = sf_open(path, SFM_WRITE, &info);
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    const auto written =
        sf_write_short(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(out);
    return written == static_cast<sf_count_t>(samples.size());
}

int convert(const char* inPath, const char* outPath) {
    SF_INFO info{};
    SNDFILE* in = sf_open(inPath, SFM_READ, &info);
    if (in == nullptr) {
        std::fprintf(stderr, "cannot read %s: %s\n", inPath, sf_strerror(nullptr));
        return 1;
    }
    std::vector<short> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_short(in, interleaved.data(), info.frames);
    sf_close(in);

    std::vector<short> mono(static_cast<std::size_t>(info.frames));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        int sum = 0;
        for (int channel = 0; channel < info.channels; ++channel)
            sum += interleaved[frame * info.channels + channel];
        mono[frame] = static_cast<short>(sum / info.channels);
    }
    const auto loud = [](short s) { return std::abs(static_cast<int>(s)) > kSilenceLevel; };
    auto first = std::find_if(mono.begin(), mono.end(), loud);
    auto last = std::find_if(mono.rbegin(), mono.rend(), loud).base();
    if (first >= last) {
        std::fprintf(stderr, "%s holds only silence\n", inPath);
        return 1;
    }
    const auto margin = static_cast<long>(kMarginSeconds * info.samplerate);
    first = mono.begin() + std::max(0L, static_cast<long>(first - mono.begin()) - margin);
    last = mono.begin() + std::min(static_cast<long>(mono.size()),
                                   static_cast<long>(last - mono.begin()) + margin);
    return writeClip(outPath, info.samplerate, std::vector<short>(first, last)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--silence") {
        const int rate = std::atoi(argv[3]);
        const auto count = static_cast<std::size_t>(std::atof(argv[2]) * rate);
        return writeClip(argv[4], rate, std::vector<short>(count, 0)) ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: wav_to_caf IN.wav OUT.caf | --silence SECONDS RATE OUT.caf\n");
        return 2;
    }
    return convert(argv[1], argv[2]);
}
