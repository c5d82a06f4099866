// What a level file means, shared by the game and the level compiler (tools/): the kinds
// of its objects and where the player starts on its first screen.
#pragma once

#include <cstdint>

namespace tromml::game {

// Object kinds, as the level file stores them. Other values are allowed and have no effect.
inline constexpr std::int32_t kGround = 11;
inline constexpr std::int32_t kCoin = 12;
inline constexpr std::int32_t kGrass = 13;
inline constexpr std::int32_t kGrassRight = 14;

// The start cell: the top-left corner, in pixels, of where the player stands at every level
// start, after every lost life and on the main menu, on screen 0.
inline constexpr float kStartX = 96.0f;
inline constexpr float kStartY = 224.0f;

}  // namespace tromml::game
