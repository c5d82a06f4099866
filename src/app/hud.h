// The heads-up display: two lines at the top left of every frame, the coins collected of
// the level's total and the lives left.
#pragma once

#include <cstdint>

#include "game/level_types.h"
#include "game/play_state.h"
#include "platform/platform.h"

namespace tromml::app {

// Draws the two lines below `hudY`, which each line moves on by its advance; the frame sets
// it back to 0 after the flip.
void drawHud(const game::PlayState& play, const game::LevelHeader& level, std::int32_t& hudY,
             platform::Platform& platform);

}  // namespace tromml::app
