// One frame of the program: the frame of the mode that runs the screen shown (app/modes.h).
// Called by the game driver (app/game_driver.h) once per frame.
#pragma once

#include "app/frame_outcome.h"
#include "app/game_state.h"
#include "platform/platform.h"

namespace tromml::app {

FrameOutcome runFrame(GameState& state, platform::Platform& platform);

}  // namespace tromml::app
