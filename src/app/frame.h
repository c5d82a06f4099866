// One frame of the game: input, clear, the screen's own drawing and acting, widgets,
// click reactions, heads-up display, level completion, cursor, flip, Escape.
// Called by the game driver (app/game_driver.h) once per frame.
#pragma once

#include "app/frame_outcome.h"
#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

FrameOutcome runFrame(GameState& state, platform::Platform& platform);

}  // namespace tromml::app
