// The heads-up display: two lines at the top left of every frame, the coins collected of
// the level's total and the lives left.
#pragma once

#include <cstdint>
#include <string>

#include "game/level_types.h"
#include "game/play_state.h"
#include "platform/platform.h"

namespace tromml::app {

// Draws the two lines below `hudY`, which each line moves on by its advance; the frame sets
// it back to 0 after the flip.
void drawHud(const game::PlayState& play, const game::LevelHeader& level, std::int32_t& hudY,
             platform::Platform& platform);

// A text in the heads-up display's look, its line at y, from x on (the display's own lines
// start at 0); the race's clock beside the display uses it.
void drawHudText(int x, std::int32_t y, const std::string& text, platform::Platform& platform);
// The y of the display's line (0 the first).
std::int32_t hudLineY(int line);

}  // namespace tromml::app
