// Synthesised sounds of the default game, as 16-bit mono samples: "eat", a short
// bright blip when a coin is collected, and "finish", a short rising jingle when a
// level is done. Called by artgen, which writes them as WAVE files.
#pragma once

#include <cstdint>
#include <vector>

namespace tromml::tools::art {

inline constexpr int kSampleRate = 44100;

std::vector<std::int16_t> synthEat();
std::vector<std::int16_t> synthFinish();

}  // namespace tromml::tools::art
