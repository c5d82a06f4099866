// Checks RIFF WAVE files before a sound device sees them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tromml::platform {

// True for a RIFF WAVE file that can be played: the RIFF and WAVE marks, chunk sizes that
// stay inside the file, a "fmt " chunk of a known encoding with sane rates and channels,
// and a "data" chunk.
bool isPlayableWave(std::span<const std::uint8_t> bytes);

// The sound device mixes at 44.1 kHz in 16-bit stereo: four bytes a sample frame.
inline constexpr std::int64_t kMixedSampleRate = 44100;
inline constexpr std::int64_t kMixedBytesPerFrame = 4;

// The bytes a playable WAVE file takes once the device has converted it for mixing;
// nothing when the file is not playable (as isPlayableWave says).
std::optional<std::int64_t> mixedSizeOfWave(std::span<const std::uint8_t> bytes);

}  // namespace tromml::platform
