#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The sound of one clip file, ready for a sound source: interleaved frames of unsigned 8-bit or
// signed 16-bit samples in the machine's byte order.
struct AudioClip {
    int channels = 1;        // 1 or 2
    int bitsPerSample = 16;  // 8 or 16
    int sampleRate = 0;      // frames per second
    std::vector<std::uint8_t> bytes;

    std::size_t frameCount() const;
    double duration() const;  // seconds
};

// Why a clip file could not be read. Each message is printed as it stands on standard output.
inline constexpr const char* kClipOpenFailed =
    "MyGetOpenALAudioData: AudioFileOpenURL FAILED, Error = %ld";
inline constexpr const char* kClipFormatUnreadable =
    "MyGetOpenALAudioData: AudioFileGetProperty(kAudioFileProperty_DataFormat) FAILED, Error = %ld";
inline constexpr const char* kClipTooManyChannels =
    "MyGetOpenALAudioData - Unsupported Format, channel count is greater than stereo";
inline constexpr const char* kClipNotLittleEndianPcm =
    "MyGetOpenALAudioData - Unsupported Format, must be little-endian PCM";
inline constexpr const char* kClipBadSampleSize =
    "MyGetOpenALAudioData - Unsupported Format, must be 8 or 16 bit PCM";
inline constexpr const char* kClipByteCountFailed =
    "MyGetOpenALAudioData: AudioFileGetProperty(kAudioFilePropertyAudioDataByteCount) FAILED, "
    "Error = %ld";

// Reads a clip file (CAF, WAV or any container libsndfile knows) holding little-endian linear
// PCM with one or two channels of 8 or 16 bits. On failure prints one of the messages above on
// standard output and returns nothing. Any thread.
std::optional<AudioClip> readAudioClip(const std::filesystem::path& path);

}  // namespace platform
