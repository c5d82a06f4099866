// The player step: one 32-pixel step in the player's direction when the step interval has
// run out since the last one (the rhythm goes on while the player stands), the picture
// for the direction drawn at the rounded position, then the collision step.
// Called by the game step once per frame.
#pragma once

#include <cstdint>

#include "game/level_data.h"
#include "game/play_state.h"
#include "platform/platform.h"
#include "resources/registry.h"
#include "state/frame_clock.h"

namespace tromml::game {

inline constexpr float kStepLength = 32.0f;

// A player coordinate rounded to the nearest whole pixel (halves away from zero), held
// within the 32-bit range however far the player has walked off.
int roundToPixel(float coordinate);

// The picture name for a direction: "rtromml" right, "ltromml" left, else "stromml".
const char* pictureOfDirection(Direction direction);

void playerStep(PlayState& play, LevelData& levelData, resources::Registry& registry, FrameClock& clock,
                platform::Platform& platform);

}  // namespace tromml::game
