#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class SMSoundPlayer;

namespace voice_test {

// A clip made for a playback check: a square wave whose `amplitude` tells it apart in the output.
struct WaveClip {
    std::string name;
    double seconds;
    int amplitude;
};

// What OpenAL Soft's wave back end wrote while the player spoke: the clips heard, by amplitude
// and length, and the silences between them, in samples at `sampleRate`.
struct WavePlayback {
    bool finished = false;  // the queue ran to its end
    int sampleRate = 0;
    std::vector<std::pair<int, std::size_t>> heard;  // amplitude, samples
    std::vector<std::size_t> gaps;                   // samples between two clips

    double longestGapMs() const;
};

// Writes `clips` into a fresh sounds folder, lets `queue` queue a phrase on the shared player,
// plays it through the wave back end on a real-time run loop and reads back what was written.
// OpenAL Soft reads its configuration once per process: the first call sets the wave back end
// up, and nothing else in the process may have used OpenAL before.
WavePlayback playThroughWaveBackEnd(const std::vector<WaveClip>& clips,
                                    const std::function<void(SMSoundPlayer&)>& queue);

}  // namespace voice_test
