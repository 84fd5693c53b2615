/*
 * Loads a sound file through libsndfile into an AudioClip. Each step checks that the file opens,
 * has at most two channels, and is linear little-endian PCM of 8 or 16 bits. A failed check prints
 * one report and returns none. The samples are read as 16-bit values and then stored either as raw
 * 16-bit bytes or converted to unsigned 8-bit.
 */
#include "platform/audio_clip.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

std::size_t AudioClip::frameCount() const {
    // Stereo 16-bit gives 4 bytes per frame, so 4000 bytes are 1000 frames. A zero frame size
    // returns 0 instead of dividing by zero.
    const std::size_t frameBytes =
        static_cast<std::size_t>(channels) * static_cast<std::size_t>(bitsPerSample / 8);
    return frameBytes == 0 ? 0 : bytes.size() / frameBytes;
}

double AudioClip::duration() const {
    // 1000 frames at 8000 Hz give 0.125 seconds. A non-positive rate gives 0.
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
}

namespace {

void report(const char* message) {
    std::printf("%s\n", message);
    std::fflush(stdout);
}

void report(const char* format, long error) {
    std::printf(format, error);
    std::printf("\n");
    std::fflush(stdout);
}

// Containers whose samples are little-endian unless the file says otherwise.
bool littleEndianByDefault(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_W64 || major == SF_FORMAT_RF64 ||
           major == SF_FORMAT_WAVEX;
}

bool isLittleEndian(int format) {
    const int endian = format & SF_FORMAT_ENDMASK;
    // SF_ENDIAN_FILE means the container's own default, which counts as little-endian only for the
    // WAV family.
    return endian == SF_ENDIAN_LITTLE ||
           (endian == SF_ENDIAN_FILE && littleEndianByDefault(format));
}

int bitsOf(int format) {
    // 24- and 32-bit PCM pass isLinearPcm but return 0 here, so they are refused with the
    // sample-size report.
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        default:
            return 0;
    }
}

bool isLinearPcm(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
            return true;
        default:
            return false;
    }
}

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::optional<AudioClip> readAudioClip(const std::filesystem::path& path) {
    // Opening the file once with stdio separates a missing or unreadable file, reported with
    // errno, from a file libsndfile cannot parse.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr) {
        report(kClipOpenFailed, static_cast<long>(errno));
        return std::nullopt;
    }
    std::fclose(probe);

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        report(kClipFormatUnreadable, static_cast<long>(sf_error(nullptr)));
        return std::nullopt;
    }
    if (info.channels > 2) {
        report(kClipTooManyChannels);
        return std::nullopt;
    }
    if (!isLinearPcm(info.format) || !isLittleEndian(info.format)) {
        report(kClipNotLittleEndianPcm);
        return std::nullopt;
    }
    const int bits = bitsOf(info.format);
    if (bits == 0) {
        report(kClipBadSampleSize);
        return std::nullopt;
    }

    AudioClip clip;
    clip.channels = info.channels;
    clip.bitsPerSample = bits;
    clip.sampleRate = info.samplerate;
    const auto sampleCount =
        static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels);
    // libsndfile converts every supported width to 16-bit values here, including 8-bit sources.
    std::vector<short> samples(sampleCount);
    const sf_count_t read = sf_readf_short(file.get(), samples.data(), info.frames);
    // A short read and an empty file are both refused. The check runs after the read, so an empty
    // file reads zero frames first.
    if (read != info.frames || info.frames <= 0) {
        report(kClipByteCountFailed, static_cast<long>(sf_error(file.get())));
        return std::nullopt;
    }
    if (bits == 16) {
        clip.bytes.resize(sampleCount * sizeof(short));
        std::memcpy(clip.bytes.data(), samples.data(), clip.bytes.size());
    } else {
        // 8-bit sound sources take unsigned samples centred on 128.
        clip.bytes.reserve(sampleCount);
        for (short sample : samples)
            clip.bytes.push_back(static_cast<std::uint8_t>((sample >> 8) + 128));
    }
    return clip;
}

}  // namespace platform
