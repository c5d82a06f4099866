// One frame of the game: input, clear, the screen's own drawing and acting, widgets,
// click reactions, heads-up display, level completion, cursor, flip, Escape.
// Called by the game driver (app/game.h) once per frame.
#pragma once

#include "app/frame_outcome.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace tromml::app {

FrameOutcome runFrame(GameState& state, platform::Platform& platform);
// The two lines of the heads-up display: coins and lives.
void drawHud(GameState& state, platform::Platform& platform);

}  // namespace tromml::app
