// Collisions of the player with the current screen's objects: a ground tile kills, a
// coin is collected. The player's shape is always "stromml", whatever picture was drawn,
// and every object is tested with the ground tile's shape and then the coin's, whatever
// its kind. Called by the player step as its last action, in every game frame.
#pragma once

#include <cstdint>

#include "game/level_data.h"
#include "game/play_state.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::game {

inline constexpr std::int32_t kTouchedNothing = 0;
inline constexpr std::int32_t kTouchedGround = 1;
inline constexpr std::int32_t kCollectedCoin = 2;

// Runs the touch test once and marks the player dead when it touched ground.
void collisionStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                   platform::Platform& platform);

// The first object in file order on the current screen that the player touches and that
// is ground or a coin decides: kTouchedGround, or kCollectedCoin after the coin was
// played with "eat", deleted and counted; kTouchedNothing otherwise.
std::int32_t touchTest(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                       platform::Platform& platform);

}  // namespace tromml::game
