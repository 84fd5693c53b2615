/*
 * Tests the OpenAL output on the null back end so that it runs without sound hardware. The tests
 * cover opening, creating sources from clips, starting, suspending, closing, and reopening with
 * sources kept. Each fixture redirects the log into logged_ so the tests can check what open
 * reports. A separate test checks hasSoundDevice against a temporary tree that stands in for ALSA
 * devices and sound-server sockets.
 */
#include "platform/openal_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/log.h"
#include "platform/test_environment.h"

namespace {

// OpenAL Soft picks its back end once per process; these tests want the null one whatever
// the machine has.
void useNullBackEnd() {
    // The function-local static runs its initializer once, so the variables are set before the
    // first device in the process opens and are not set again. Pointing the config at /dev/null
    // keeps any config file from choosing another back end.
    static const bool chosen = [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("ALSOFT_CONF", "/dev/null", 1);
        return true;
    }();
    (void)chosen;
}

// Makes a clip of seconds * 8000 samples at two bytes each, all 0x10: 0.05 s gives 400 samples or
// 800 bytes, and 0 s gives an empty clip.
std::shared_ptr<const platform::AudioClip> tone(double seconds) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->sampleRate = 8000;
    clip->bytes.assign(static_cast<std::size_t>(seconds * 8000) * 2, 0x10);
    return clip;
}

class OpenALAudioOutputTest : public testing::Test {
protected:
    // The sink captures this, so the destructor restores the previous sink before the fixture's
    // members are destroyed.
    OpenALAudioOutputTest() {
        useNullBackEnd();
        previousSink_ = platform::setLogSink(
            [this](std::string_view line) { logged_ += std::string(line) + "\n"; });
    }
    ~OpenALAudioOutputTest() override { platform::setLogSink(previousSink_); }

    platform::LogSink previousSink_;
    std::string logged_;
};

// open succeeds on the null back end and logs that there is no sound device. Closing the device
// stops its sources, and start fails after that.
TEST_F(OpenALAudioOutputTest, RunsWithoutASoundDeviceAndSaysSo) {
    platform::OpenALAudioOutput output;
    ASSERT_TRUE(output.open());
    EXPECT_FALSE(output.deviceName().empty());
    EXPECT_NE(logged_.find("null back end (no sound device"), std::string::npos) << logged_;

    const auto source = output.createSource(tone(0.05), 0.5f);
    ASSERT_TRUE(source);
    EXPECT_TRUE(output.start(*source));
    EXPECT_TRUE(output.isPlaying(*source));
    output.close();
    EXPECT_FALSE(output.isOpen());
    EXPECT_FALSE(output.isPlaying(*source));
    EXPECT_FALSE(output.start(*source)) << "nothing plays on a closed device";
}

// Opening a second time makes a new context, which contextGeneration counts, and the source
// created in the old context must still play.
TEST_F(OpenALAudioOutputTest, SourcesOutliveAReopenedDevice) {
    platform::OpenALAudioOutput output;
    ASSERT_TRUE(output.open());
    const auto firstContext = output.contextGeneration();
    const auto source = output.createSource(tone(0.05), 1.0f);
    ASSERT_TRUE(source);
    ASSERT_TRUE(output.open());
    EXPECT_NE(output.contextGeneration(), firstContext) << "a new context";
    EXPECT_TRUE(output.start(*source)) << "the kept clip is uploaded again";
    EXPECT_TRUE(output.isPlaying(*source));
}

// While suspended, the source must still count as playing.
TEST_F(OpenALAudioOutputTest, ASuspendedContextHoldsThePlayingSource) {
    platform::OpenALAudioOutput output;
    ASSERT_TRUE(output.open());
    const auto source = output.createSource(tone(0.01), 1.0f);
    ASSERT_TRUE(source && output.start(*source));
    output.suspend();
    EXPECT_TRUE(output.isSuspended());
    EXPECT_TRUE(output.isPlaying(*source)) << "the queue waits for the interruption to end";
    output.resume();
    EXPECT_FALSE(output.isSuspended());
}

// createSource refuses before open, for an empty clip and for a null clip.
TEST_F(OpenALAudioOutputTest, RefusesEmptyClipsAndClosedDevices) {
    platform::OpenALAudioOutput output;
    EXPECT_FALSE(output.createSource(tone(0.05), 1.0f)) << "closed";
    ASSERT_TRUE(output.open());
    EXPECT_FALSE(output.createSource(tone(0.0), 1.0f)) << "an empty buffer is never played";
    EXPECT_FALSE(output.createSource(nullptr, 1.0f));
}

// A directory that exists stands for ALSA devices, and files named native under pulse or
// pipewire-0 stand for sound-server sockets. root / "none" is never created, so those cases have
// no ALSA devices. A named server is enough on its own. An empty or absent runtime directory with
// nothing else gives false.
TEST(SoundDeviceTest, FoundByAlsaDevicesOrASoundServer) {
    const auto root = platform::makeTemporaryDirectory();
    std::filesystem::create_directories(root / "snd");
    std::filesystem::create_directories(root / "pulse-run" / "pulse");
    std::ofstream(root / "pulse-run" / "pulse" / "native") << "";
    std::filesystem::create_directories(root / "pipewire-run");
    std::ofstream(root / "pipewire-run" / "pipewire-0") << "";
    std::filesystem::create_directories(root / "empty-run");
    struct Case {
        const char* what;
        std::filesystem::path alsa;
        std::string pulseServer;
        std::filesystem::path runtime;
        bool found;
    } const cases[] = {
        {"ALSA devices", root / "snd", "", "", true},
        {"a named PulseAudio server", root / "none", "tcp:studio", "", true},
        {"a PulseAudio socket", root / "none", "", root / "pulse-run", true},
        {"a PipeWire socket", root / "none", "", root / "pipewire-run", true},
        {"a headless machine", root / "none", "", root / "empty-run", false},
        {"no runtime directory", root / "none", "", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::hasSoundDevice(c.alsa, c.pulseServer, c.runtime), c.found) << c.what;
    std::filesystem::remove_all(root);
}

}  // namespace
