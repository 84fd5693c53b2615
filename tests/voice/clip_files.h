#pragma once

#include <filesystem>
#include <string>

namespace voice_test {

// Writes a phrase clip: mono 16-bit little-endian PCM in CAF, a square wave of `amplitude`
// (0–32767) lasting `seconds` at `sampleRate`.
void writeClip(const std::filesystem::path& path, double seconds, int amplitude,
               int sampleRate = 8000);

}  // namespace voice_test
