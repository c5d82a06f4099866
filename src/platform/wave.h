// Checks RIFF WAVE files before a sound device sees them.
#pragma once

#include <cstdint>
#include <span>

namespace tromml::platform {

// True for a RIFF WAVE file that can be played: the RIFF and WAVE marks, chunk sizes that
// stay inside the file, a "fmt " chunk of a known encoding with sane rates and channels,
// and a "data" chunk.
bool isPlayableWave(std::span<const std::uint8_t> bytes);

}  // namespace tromml::platform
