/*
 * Tests platform::readAudioClip by writing sound files with libsndfile into a temporary directory
 * and reading them back. Accepted files must report channels, sample size, sample rate, frame
 * count and duration. Refused ones must print a message that begins with a set text and ends in a
 * newline. The fixture removes its directory when each test ends.
 */
#include "platform/audio_clip.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>

#include "platform/test_environment.h"

namespace {

class AudioClipTest : public testing::Test {
protected:
    ~AudioClipTest() override { std::filesystem::remove_all(directory_); }

    // A file of `frames` frames counting up from 0 in `format`.
    std::filesystem::path write(const std::string& name, int format, int channels,
                                sf_count_t frames = 100) {
        const auto path = directory_ / name;
        SF_INFO info{};
        info.samplerate = 16000;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // Reports the library's error text if the file cannot be created.
        EXPECT_NE(file, nullptr) << name << ": " << sf_strerror(nullptr);
        std::vector<short> samples(static_cast<std::size_t>(frames * channels));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(i * 256);
        sf_writef_short(file, samples.data(), frames);
        sf_close(file);
        return path;
    }

    std::filesystem::path directory_ = platform::makeTemporaryDirectory();
};

TEST_F(AudioClipTest, ReadsLittleEndianLinearPcm) {
    struct Case {
        const char* name;
        int format;
        int channels;
        int bits;
    } const cases[] = {
        {"mono16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 1, 16},
        {"stereo16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 2, 16},
        {"mono8.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_S8 | SF_ENDIAN_LITTLE, 1, 8},
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16},
    };
    for (const auto& c : cases) {
        const auto clip = platform::readAudioClip(write(c.name, c.format, c.channels));
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->channels, c.channels) << c.name;
        EXPECT_EQ(clip->bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(clip->sampleRate, 16000) << c.name;
        EXPECT_EQ(clip->frameCount(), 100u) << c.name;
        // 100 frames at 16000 Hz last 0.00625 seconds.
        EXPECT_DOUBLE_EQ(clip->duration(), 100.0 / 16000) << c.name;
    }
    // 16-bit samples keep their values; 8-bit ones become unsigned around 128.
    const auto wide = platform::readAudioClip(directory_ / "mono16.caf");
    // Reads the fourth 16-bit sample straight from the clip's bytes: 3 × 256 = 768, unchanged.
    EXPECT_EQ(reinterpret_cast<const short*>(wide->bytes.data())[3], 3 * 256);
    const auto narrow = platform::readAudioClip(directory_ / "mono8.caf");
    // libsndfile stores 768 as the signed 8-bit value 3 (768 / 256); the clip shifts it to
    // unsigned by adding 128, giving 131.
    EXPECT_EQ(narrow->bytes[3], 128 + 3);
}

TEST_F(AudioClipTest, RefusesWhatASoundSourceCannotTakeAndSaysWhy) {
    std::ofstream(directory_ / "text.caf") << "this is not a sound";
    // Refused in turn: a missing file, a text file, three channels, big-endian samples, float
    // samples, 24-bit samples and a file with no frames.
    struct Case {
        std::filesystem::path path;
        std::string message;
    } const cases[] = {
        {directory_ / "missing.caf", "MyGetOpenALAudioData: AudioFileOpenURL FAILED, Error = 2"},
        {directory_ / "text.caf",
         "MyGetOpenALAudioData: AudioFileGetProperty(kAudioFileProperty_DataFormat) FAILED"},
        {write("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3),
         platform::kClipTooManyChannels},
        {write("big.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1),
         platform::kClipNotLittleEndianPcm},
        {write("float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1), platform::kClipNotLittleEndianPcm},
        {write("deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1), platform::kClipBadSampleSize},
        {write("empty.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 1, 0),
         "MyGetOpenALAudioData: AudioFileGetProperty(kAudioFilePropertyAudioDataByteCount) FAILED"},
    };
    for (const auto& c : cases) {
        // Captures stdout because the reason is printed, not returned.
        testing::internal::CaptureStdout();
        const auto clip = platform::readAudioClip(c.path);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(clip) << c.path;
        // rfind from position 0 can match only at the start, so the message must begin the printed
        // text.
        EXPECT_EQ(printed.rfind(c.message, 0), 0u) << c.path << " printed: " << printed;
        EXPECT_EQ(printed.back(), '\n');
    }
}

}  // namespace
